// The help library file (veska.hlp): its records and their writing and reading, shared with the help compiler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Layout, version 1 (UTF-8 text, lines end with '\n'):
//
//   VSKHLP 1                  magic and format version
//   help-for-help <id>        the panel shown for "help for help"
//   panel <id>                one record per panel, ids 1..65535, each once
//   title <text>
//   index <text>              zero or more index entries
//   |<html>                   body lines: an HTML fragment, links as <a href="panel:<id>">
//   end
//   ...
//   checksum <panels> <crc>   panel count and the CRC-32 (8 hex digits) of every byte before
//                             this line; must be the last line
//
// The checksum line makes a truncated or damaged file recognisable as such. A reader refuses
// any other version number, so a newer library is never half-understood.
namespace vskhelp {

inline constexpr std::string_view kMagic = "VSKHLP";
inline constexpr int kVersion = 1;
inline constexpr unsigned kMaxPanelId = 65535;
inline constexpr std::string_view kLinkScheme = "panel:";

struct Panel {
    unsigned id = 0;
    std::string title;
    std::vector<std::string> index;   // index entries; the title is always one as well
    std::string html;                 // body fragment, lines separated by '\n'
};

struct Library {
    unsigned helpForHelp = 0;
    std::vector<Panel> panels;

    const Panel* Find(unsigned id) const;
};

std::uint32_t Crc32(std::string_view bytes);

// The file's bytes. Titles, index entries and body lines must not hold '\n'.
std::string WriteLibrary(const Library& library);

// Parses a whole file; on failure says why in one line and leaves `out` unspecified.
bool ReadLibrary(std::string_view bytes, Library& out, std::string& why);

}  // namespace vskhelp
