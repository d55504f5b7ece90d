// Turning the archiver's verbose listing into the entry list and the list-box lines.
#include "list.h"

#include "cmd.h"
#include "diag.h"
#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

ArchiveEntryList EntryList;

namespace {

const char RuleText[] = " ---";
constexpr std::size_t RuleLength = 4;

// The working line holds a whole captured line, so no member path is ever cut short.
constexpr std::size_t WorkingLineSize = OutputLineLimit + 1;

void LowercaseAscii(char* text)
{
    for (; *text != '\0'; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text - 'A' + 'a');
}

char* CopyOf(const char* text, std::size_t length)
{
    auto* copy = static_cast<char*>(CheckAlloc(std::malloc(length + 1)));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

// Copies count columns from column first of a line of the given length; columns the line
// does not reach are blanks, so a short line gives blank size and date fields.
void CopyColumns(const char* line, std::size_t length, std::size_t first, std::size_t count,
                 char* to)
{
    for (std::size_t i = 0; i < count; ++i)
        to[i] = first + i < length ? line[first + i] : ' ';
}

void FreeEntry(ArchiveEntry* entry)
{
    std::free(entry->Name);
    std::free(entry->Directory);
    std::free(entry);
}

// Splits the path at its last separator into Directory and Name; false when a copy could
// not be allocated. A line that does not reach the path column has an empty path: its entry
// keeps its place in the list (line i stays entry i) and names nothing.
bool SplitPath(const char* line, std::size_t length, ArchiveEntry* entry)
{
    const char* path = length > static_cast<std::size_t>(PathColumn) ? line + PathColumn : "";
    std::size_t pathLength = std::strlen(path);
    std::size_t nameStart = pathLength;
    while (nameStart > 0 && path[nameStart - 1] != '\\' && path[nameStart - 1] != '/')
        --nameStart;
    entry->Name = CopyOf(path + nameStart, pathLength - nameStart);
    entry->Directory = CopyOf(path, nameStart);
    return entry->Name != nullptr && entry->Directory != nullptr;
}

// A member whose texts could not be allocated is left out whole, so that every entry in
// the list (and so every list-box line) names a member.
void AppendEntry(char* line)
{
    if (Options.LowercaseNames)
        LowercaseAscii(line);
    auto* entry = static_cast<ArchiveEntry*>(CheckAlloc(std::calloc(1, sizeof(ArchiveEntry))));
    if (entry == nullptr)
        return;
    std::size_t length = std::strlen(line);
    if (!SplitPath(line, length, entry)) {
        FreeEntry(entry);
        return;
    }
    CopyColumns(line, length, DateTimeColumn, DateTimeLength, entry->DateTimeText);
    CopyColumns(line, length, 0, SizeTextLength, entry->SizeText);
    entry->SizeText[SizeTextLength] = '\0';
    if (EntryList.Head == nullptr)
        EntryList.Head = entry;
    else
        EntryList.Cursor->Next = entry;
    EntryList.Cursor = entry;
}

// Captured lines hold at most OutputLineLimit characters; a longer text (never made by the
// reader) is cut at the working line's end rather than written past it.
void CopyLine(char* working, const char* text)
{
    std::size_t length = std::strlen(text);
    if (length > WorkingLineSize - 1)
        length = WorkingLineSize - 1;
    std::memcpy(working, text, length);
    working[length] = '\0';
}

}  // namespace

void FreeEntryList()
{
    ArchiveEntry* entry = EntryList.Head;
    while (entry != nullptr) {
        ArchiveEntry* next = entry->Next;
        FreeEntry(entry);
        entry = next;
    }
    EntryList.Head = nullptr;
    EntryList.Cursor = nullptr;
}

void ParseListing()
{
    FreeEntryList();
    bool memberSection = false;
    char working[WorkingLineSize];
    for (OutputLines.Cursor = OutputLines.Head; OutputLines.Cursor != nullptr;
         OutputLines.Cursor = OutputLines.Cursor->Next) {
        CopyLine(working, OutputLines.Cursor->Text);
        if (std::strncmp(working, RuleText, RuleLength) == 0)
            memberSection = !memberSection;
        else if (memberSection)
            AppendEntry(working);
    }
}

void FormatListBoxLine(const ArchiveEntry* entry, char* line)
{
    char dateTime[DateTimeLength + 1];
    std::memcpy(dateTime, entry->DateTimeText, DateTimeLength);
    dateTime[DateTimeLength] = '\0';
    std::snprintf(line, ListLineSize, "%-15s %s %15s %s", entry->Name, entry->SizeText, dateTime,
                  entry->Directory);
}
