// Reading the archivers' per-member lines for the progress window: which lines count, and the member each names.
#include "progress.h"

#include "cmd.h"

#include <cstring>

namespace {

enum LineKind : USHORT { MemberLine, WritingLine };

// A line of the action that begins, after any blanks, with Prefix. A member's name follows
// the prefix and ends where the last NameEnd begins (the add's "  (deflated 50%)"), else at
// the end of the line.
struct LinePattern {
    USHORT Action;
    const char* Prefix;
    std::size_t PrefixLength;
    USHORT Kind;
    const char* NameEnd;
};

#define PREFIX(text) text, sizeof text - 1

// The archivers pad their verbs on the left to one width, which is why blanks are skipped.
constexpr LinePattern Patterns[] = {
    {ProgressExtracting, PREFIX("Inflating: "), MemberLine, nullptr},
    {ProgressExtracting, PREFIX("Extracting: "), MemberLine, nullptr},
    {ProgressExtracting, PREFIX("Linking: "), MemberLine, nullptr},
    {ProgressExtracting, PREFIX("Creating: "), MemberLine, nullptr},
    {ProgressExtracting, PREFIX("Skipping: "), MemberLine, " (the file is not older)"},
    {ProgressAdding, PREFIX("adding: "), MemberLine, "  ("},
    {ProgressAdding, PREFIX("updating: "), MemberLine, "  ("},
    {ProgressAdding, PREFIX("freshening: "), MemberLine, "  ("},
    {ProgressAdding, PREFIX("Writing the ZIP file"), WritingLine, nullptr},
    {ProgressDeleting, PREFIX("deleting: "), MemberLine, nullptr},
    {ProgressDeleting, PREFIX("Writing the ZIP file"), WritingLine, nullptr},
    // The header line that names the member; the member's own text follows it.
    {ProgressViewing, PREFIX("Extracting: "), MemberLine, nullptr},
};

#undef PREFIX

// The listing: members stand between the first two rule lines, each naming its path from
// column 61 on and its method from column 9 on; the totals line has no method.
constexpr USHORT ListingPattern = sizeof Patterns / sizeof Patterns[0];
constexpr std::size_t ListingMethodColumn = 9;
constexpr std::size_t ListingPathColumn = 61;

bool IsRule(const char* line)
{
    return line[0] == ' ' && line[1] == '-' && line[2] == '-' && line[3] == '-';
}

bool IsListedMember(const char* line)
{
    if (IsRule(line))
        return false;
    for (std::size_t i = 0; i <= ListingMethodColumn; ++i)
        if (line[i] == '\0')
            return false;
    return line[ListingMethodColumn] != ' ';
}

// The header, up to the first rule line: what follows is counted, not looked at.
void ScanListingHeader(ProgressScan* scan, const OutputLine* line, const OutputLine* last)
{
    for (; scan->HeaderLines == 0; line = line->Next) {
        ++scan->Lines;
        if (IsRule(line->Text))
            scan->HeaderLines = scan->Lines;
        if (line == last)
            break;
    }
}

const char* AfterBlanks(const char* line)
{
    while (*line == ' ')
        ++line;
    return line;
}

void ScanLine(ProgressScan* scan, const char* line)
{
    line = AfterBlanks(line);
    for (USHORT i = 0; i < ListingPattern; ++i) {
        const LinePattern& pattern = Patterns[i];
        if (pattern.Action != scan->Action || std::strncmp(line, pattern.Prefix, pattern.PrefixLength) != 0)
            continue;
        if (pattern.Kind == WritingLine) {
            scan->Writing = TRUE;
            return;
        }
        scan->MemberLine = line;
        scan->MemberPattern = i;
        ++scan->Done;
        scan->Closed = scan->Action == ProgressViewing;
        return;
    }
}

const char* LastOccurrence(const char* text, const char* part)
{
    const char* last = nullptr;
    for (const char* at = std::strstr(text, part); at != nullptr; at = std::strstr(at + 1, part))
        last = at;
    return last;
}

const char* ListedPath(const char* line)
{
    std::size_t length = std::strlen(line);
    return length > ListingPathColumn ? line + ListingPathColumn : line + length;
}

}  // namespace

void StartProgressScan(ProgressScan* scan, USHORT action)
{
    *scan = ProgressScan{};
    scan->Action = action;
}

void ScanProgressLines(ProgressScan* scan, const OutputLine* line, const OutputLine* last)
{
    if (scan->Action == ProgressListing)
        return ScanListingHeader(scan, line, last);
    for (; !scan->Closed; line = line->Next) {
        ++scan->Lines;
        ScanLine(scan, line->Text);
        if (line == last)
            break;
    }
}

// After the second rule line come only the totals line and the end of the output, which is
// a line of its own that the count leaves out; a member line is never empty.
void CountListingLines(ProgressScan* scan, const char* latest, ULONG lines)
{
    if (scan->Action != ProgressListing || scan->HeaderLines == 0 || scan->Closed)
        return;
    ULONG after = lines > scan->HeaderLines ? lines - scan->HeaderLines : 0;
    if (IsListedMember(latest)) {
        scan->Done = after;
        scan->MemberLine = latest;
        scan->MemberPattern = ListingPattern;
        return;
    }
    // The rule that ends the header is still the last line: no member yet.
    if (after == 0)
        return;
    ULONG past = IsRule(latest) ? 1 : 2;
    scan->Done = after > past ? after - past : 0;
    scan->Closed = TRUE;
}

const char* ProgressMember(const ProgressScan& scan, std::size_t* length)
{
    *length = 0;
    if (scan.MemberLine == nullptr)
        return nullptr;
    if (scan.MemberPattern == ListingPattern) {
        const char* path = ListedPath(scan.MemberLine);
        *length = std::strlen(path);
        return path;
    }
    const LinePattern& pattern = Patterns[scan.MemberPattern];
    const char* name = AfterBlanks(scan.MemberLine) + pattern.PrefixLength;
    const char* end = pattern.NameEnd != nullptr ? LastOccurrence(name, pattern.NameEnd) : nullptr;
    *length = end != nullptr ? static_cast<std::size_t>(end - name) : std::strlen(name);
    return name;
}
