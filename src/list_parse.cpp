// Turning the archiver's verbose listing into the entry list and the list-box lines.
#include "list.h"

#include "cmd.h"
#include "diag.h"
#include "options.h"

#include <cstdlib>
#include <cstring>

ArchiveEntryList EntryList;

namespace {

const char RuleText[] = " ---";
constexpr std::size_t RuleLength = 4;

// The working line holds a whole captured piece; a line the reader cut into several pieces
// is joined in a block of its own size, so no member path is ever cut short.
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
    std::free(entry->Path);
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
    auto* entry = static_cast<ArchiveEntry*>(CheckAlloc(std::calloc(1, sizeof(ArchiveEntry))));
    if (entry == nullptr)
        return;
    std::size_t length = std::strlen(line);
    const char* printed = length > static_cast<std::size_t>(PathColumn) ? line + PathColumn : "";
    entry->Path = CopyOf(printed, std::strlen(printed));
    if (Options.LowercaseNames)
        LowercaseAscii(line);
    if (entry->Path == nullptr || !SplitPath(line, length, entry)) {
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

// The reader cuts a line into pieces of OutputLineLimit characters and stores the rest (empty
// when nothing is left) as the next piece, so a piece of exactly the limit always goes on in
// the next one.
bool GoesOnInNextPiece(const OutputLine* piece)
{
    return piece->Next != nullptr && std::strlen(piece->Text) == OutputLineLimit;
}

std::size_t JoinedLength(const OutputLine* piece)
{
    std::size_t length = std::strlen(piece->Text);
    while (GoesOnInNextPiece(piece)) {
        piece = piece->Next;
        length += std::strlen(piece->Text);
    }
    return length;
}

// Copies the pieces of the line that begins at the OutputLines cursor into working (room for
// JoinedLength and a zero) and leaves the cursor on its last piece.
void JoinPieces(char* working)
{
    std::size_t used = 0;
    for (;;) {
        std::size_t length = std::strlen(OutputLines.Cursor->Text);
        std::memcpy(working + used, OutputLines.Cursor->Text, length);
        used += length;
        if (!GoesOnInNextPiece(OutputLines.Cursor))
            break;
        OutputLines.Cursor = OutputLines.Cursor->Next;
    }
    working[used] = '\0';
}

void SkipPieces()
{
    while (GoesOnInNextPiece(OutputLines.Cursor))
        OutputLines.Cursor = OutputLines.Cursor->Next;
}

// The member line at the OutputLines cursor, whole, becomes one entry; a line too long for
// the working line is joined in a block of its own (left out only when that cannot be had).
void AppendMemberAtCursor(char* working)
{
    std::size_t length = JoinedLength(OutputLines.Cursor);
    char* line = working;
    if (length >= WorkingLineSize)
        line = static_cast<char*>(CheckAlloc(std::malloc(length + 1)));
    if (line == nullptr) {
        SkipPieces();
        return;
    }
    JoinPieces(line);
    AppendEntry(line);
    if (line != working)
        std::free(line);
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

// A rule is known by its first characters, which always stand in a line's first piece; the
// rest of a long line never counts as a line of its own.
void ParseListing()
{
    FreeEntryList();
    bool memberSection = false;
    char working[WorkingLineSize];
    for (OutputLines.Cursor = OutputLines.Head; OutputLines.Cursor != nullptr;
         OutputLines.Cursor = OutputLines.Cursor->Next) {
        if (std::strncmp(OutputLines.Cursor->Text, RuleText, RuleLength) == 0) {
            memberSection = !memberSection;
            SkipPieces();
        } else if (memberSection) {
            AppendMemberAtCursor(working);
        } else {
            SkipPieces();
        }
    }
}
