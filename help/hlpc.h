// The help compiler's pieces: help sources read into panels, their markup turned into HTML.
#pragma once

#include "help_format.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hlpc {

struct Location {
    std::string file;
    std::size_t line = 0;
};

struct BodyLine {
    std::size_t line = 0;
    std::string text;
};

struct SourcePanel {
    unsigned id = 0;
    Location where;                 // the .panel line
    std::string title;
    std::vector<std::string> index;
    bool helpForHelp = false;
    std::vector<BodyLine> body;     // markup, still to be rendered
};

// Every error found, as "file:line: what"; the compiler reports them all, not just the first.
struct Diagnostics {
    std::vector<std::string> errors;
    void Error(const Location& where, const std::string& what);
    void Error(const std::string& file, std::size_t line, const std::string& what);
};

// Reads one source file's text (one topic: one or more panels) and appends its panels.
void ParseSource(const std::string& file, std::string_view text, std::vector<SourcePanel>& out,
                 Diagnostics& diag);

// Turns a panel's markup into an HTML fragment. `titles` holds every panel of the library by
// id, so that links can be checked and [[id]] can take its target's title.
std::string RenderBody(const SourcePanel& panel, const std::map<unsigned, std::string>& titles,
                       Diagnostics& diag);

// Checks the panels as a whole (unique ids, one help-for-help panel, links) and builds the
// library, panels in id order. False when any error was found.
bool BuildLibrary(const std::vector<SourcePanel>& panels, vskhelp::Library& library, Diagnostics& diag);

}  // namespace hlpc
