// Writing and reading the help library file; plain C++ so that the help compiler shares it.
#include "help_format.h"

#include <array>
#include <cstdio>
#include <charconv>
#include <set>

namespace vskhelp {

namespace {

// Record prefixes shared by WriteLibrary and RecordReader; each keyword prefix ends in the blank
// before its value, so the value is exactly what follows the prefix.
constexpr std::string_view kHelpForHelp = "help-for-help ";
constexpr std::string_view kPanel = "panel ";
constexpr std::string_view kTitle = "title ";
constexpr std::string_view kIndex = "index ";
constexpr std::string_view kBody = "|";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kChecksum = "checksum ";

// Builds the table Crc32 uses to take one byte per step: entry n is n put through eight rounds of
// shifting right, with the constant xored in whenever the bit shifted out was 1.
std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// A whole decimal number and nothing else.
bool ParseNumber(std::string_view text, unsigned long& value, int base = 10)
{
    // The end check rejects a number followed by other text, such as "12x", which from_chars alone
    // would accept as 12.
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParsePanelId(std::string_view text, unsigned& id)
{
    unsigned long value = 0;
    // Zero is refused so that a helpForHelp of 0 can mean that none was named; values above
    // kMaxPanelId are refused before the narrowing cast.
    if (!ParseNumber(text, value) || value == 0 || value > kMaxPanelId)
        return false;
    id = static_cast<unsigned>(value);
    return true;
}

// Splits on '\n' without keeping it; a final '\n' ends the last line rather than starting an empty
// one, so "a\n\nb\n" gives "a", "", "b". The views point into bytes, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        auto nl = bytes.find('\n');
        lines.push_back(bytes.substr(0, nl));
        bytes = nl == std::string_view::npos ? std::string_view() : bytes.substr(nl + 1);
    }
    return lines;
}

std::string LineError(std::size_t lineNo, std::string_view what)
{
    return "line " + std::to_string(lineNo) + ": " + std::string(what);
}

// The checksum line: the file's last line, covering every byte before it; gives the count.
bool CheckTrailer(std::string_view bytes, unsigned long& count, std::string& why)
{
    // Without a final '\n' the checksum line, and possibly more, has been cut off.
    if (bytes.empty() || bytes.back() != '\n') {
        why = "the file is truncated";
        return false;
    }
    std::string_view body = bytes.substr(0, bytes.size() - 1);
    auto start = body.rfind('\n');
    std::string_view last = start == std::string_view::npos ? body : body.substr(start + 1);
    if (!StartsWith(last, kChecksum)) {
        why = "the file is truncated (no checksum line at its end)";
        return false;
    }
    std::string_view fields = last.substr(kChecksum.size());
    auto blank = fields.find(' ');
    unsigned long crc = 0;
    // The line must be "checksum <count> <crc>" with exactly eight hex digits: for "checksum 2
    // 0000abcd", fields is "2 0000abcd", blank is 1 and 10 - 1 - 1 = 8.
    if (blank == std::string_view::npos || !ParseNumber(fields.substr(0, blank), count)
        || fields.size() - blank - 1 != 8 || !ParseNumber(fields.substr(blank + 1), crc, 16)) {
        why = "the checksum line is malformed";
        return false;
    }
    // The covered bytes end with the '\n' before the checksum line, the same range WriteLibrary
    // hashes before it appends that line.
    std::size_t covered = start == std::string_view::npos ? 0 : start + 1;
    if (Crc32(bytes.substr(0, covered)) != crc) {
        why = "the file is damaged (checksum mismatch)";
        return false;
    }
    return true;
}

bool CheckMagic(std::string_view line, std::string& why)
{
    if (!StartsWith(line, kMagic) || line.size() < kMagic.size() + 2 || line[kMagic.size()] != ' ') {
        why = "not a help library";
        return false;
    }
    unsigned long version = 0;
    if (!ParseNumber(line.substr(kMagic.size() + 1), version)) {
        why = "not a help library";
        return false;
    }
    if (version != static_cast<unsigned long>(kVersion)) {
        why = "help library format version " + std::to_string(version) + " is not supported";
        return false;
    }
    return true;
}

// Reads the records between the magic line and the checksum line.
class RecordReader {
public:
    RecordReader(Library& out, std::string& why) : out_(out), why_(why) {}

    bool Line(std::size_t lineNo, std::string_view line)
    {
        if (!inPanel_)
            return Outside(lineNo, line);
        return Inside(lineNo, line);
    }

    bool Finish()
    {
        if (inPanel_)
            return Fail(0, "the last panel has no end");
        if (out_.helpForHelp == 0)
            return Fail(0, "no help-for-help panel is named");
        if (!out_.Find(out_.helpForHelp))
            return Fail(0, "the help-for-help panel " + std::to_string(out_.helpForHelp) + " does not exist");
        return true;
    }

private:
    bool Outside(std::size_t lineNo, std::string_view line)
    {
        unsigned id = 0;
        if (StartsWith(line, kHelpForHelp)) {
            // A second help-for-help line fails because the first already set a non-zero id.
            if (out_.helpForHelp != 0 || !ParsePanelId(line.substr(kHelpForHelp.size()), id))
                return Fail(lineNo, "bad help-for-help line");
            out_.helpForHelp = id;
            return true;
        }
        if (!StartsWith(line, kPanel) || !ParsePanelId(line.substr(kPanel.size()), id))
            return Fail(lineNo, "a panel record was expected");
        // ids_ is the only duplicate check, so Library::Find can stop at the first match.
        if (!ids_.insert(id).second)
            return Fail(lineNo, "panel " + std::to_string(id) + " appears twice");
        out_.panels.push_back(Panel{id, {}, {}, {}});
        inPanel_ = true;
        return true;
    }

    bool Inside(std::size_t lineNo, std::string_view line)
    {
        Panel& panel = out_.panels.back();
        // Order inside a panel: one title, then index entries, then body lines, then end; an index
        // line after a body line, or a second non-empty title, falls to the error branch. A panel
        // whose title text is empty can never reach end.
        if (StartsWith(line, kTitle) && panel.title.empty() && panel.index.empty() && panel.html.empty())
            panel.title = line.substr(kTitle.size());
        else if (StartsWith(line, kIndex) && !panel.title.empty() && panel.html.empty())
            panel.index.emplace_back(line.substr(kIndex.size()));
        else if (StartsWith(line, kBody) && !panel.title.empty())
            panel.html.append(line.substr(kBody.size())).push_back('\n');
        else if (line == kEnd && !panel.title.empty())
            inPanel_ = false;
        else
            return Fail(lineNo, "unexpected line in panel " + std::to_string(panel.id));
        return true;
    }

    bool Fail(std::size_t lineNo, const std::string& what)
    {
        why_ = lineNo ? LineError(lineNo, what) : what;
        return false;
    }

    Library& out_;
    std::string& why_;
    std::set<unsigned> ids_;
    bool inPanel_ = false;
};

}  // namespace

// Linear search for the first panel with the id, or nullptr; since ParsePanelId refuses 0, Find(0)
// finds nothing in a library that ReadLibrary filled.
const Panel* Library::Find(unsigned id) const
{
    for (const Panel& panel : panels)
        if (panel.id == id)
            return &panel;
    return nullptr;
}

std::uint32_t Crc32(std::string_view bytes)
{
    static const auto table = MakeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string WriteLibrary(const Library& library)
{
    std::string out;
    // Records go out in the order RecordReader accepts them: magic, help-for-help, then per panel
    // its id, title, index entries, body lines and end.
    out.append(kMagic).append(" ").append(std::to_string(kVersion)).push_back('\n');
    out.append(kHelpForHelp).append(std::to_string(library.helpForHelp)).push_back('\n');
    for (const Panel& panel : library.panels) {
        out.append(kPanel).append(std::to_string(panel.id)).push_back('\n');
        out.append(kTitle).append(panel.title).push_back('\n');
        for (const std::string& entry : panel.index)
            out.append(kIndex).append(entry).push_back('\n');
        // Each body line gets its own '|' prefix; as SplitLines drops a final '\n', a body ending
        // in '\n' adds no empty body line.
        for (std::string_view line : SplitLines(panel.html))
            out.append(kBody).append(line).push_back('\n');
        out.append(kEnd).push_back('\n');
    }
    char crc[9];
    // Nine bytes hold the eight hex digits and the terminating NUL; the CRC covers everything
    // appended so far, that is every byte before the checksum line.
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(Crc32(out)));
    out.append(kChecksum).append(std::to_string(library.panels.size())).append(" ").append(crc).push_back('\n');
    return out;
}

bool ReadLibrary(std::string_view bytes, Library& out, std::string& why)
{
    out = Library{};
    std::vector<std::string_view> lines = SplitLines(bytes);
    // The magic is checked before the trailer, so a file of another kind is reported as not a help
    // library rather than as truncated or damaged.
    if (!CheckMagic(lines.empty() ? std::string_view() : lines.front(), why))
        return false;
    unsigned long count = 0;
    if (!CheckTrailer(bytes, count, why))
        return false;
    RecordReader reader(out, why);
    // Messages number lines from 1, so lines[i] is line i + 1; index 0 is the magic line.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)   // the last line is the checksum
        if (!reader.Line(i + 1, lines[i]))
            return false;
    if (!reader.Finish())
        return false;
    if (count != out.panels.size()) {
        why = "the file is damaged (panel count mismatch)";
        return false;
    }
    return true;
}

}  // namespace vskhelp
