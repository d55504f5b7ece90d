// Turning the archiver's verbose listing into the entry list and the list-box lines.
#include "list.h"

#include "cmd.h"
#include "diag.h"
#include "options.h"

#include <cstdlib>
#include <cstring>
#include <vector>

ArchiveEntryList EntryList;

namespace {

const char RuleText[] = " ---";
constexpr std::size_t RuleLength = 4;

// The working line holds a whole captured piece; a line the reader cut into several pieces
// is joined in a block of its own size, so no member path is ever cut short.
constexpr std::size_t WorkingLineSize = OutputLineLimit + 1;

void LowercaseAscii(char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

// Entries and their texts are carved one after another from large blocks that are freed
// together: a listing of a million members would otherwise take three million allocations.
struct EntryBlock {
    EntryBlock* Next;
    std::size_t Size;
    std::size_t Used;
};
constexpr std::size_t EntryBlockSize = 256 * 1024;
constexpr std::size_t CarveAlignment = alignof(ArchiveEntry);

EntryBlock* Blocks;
// Entry i of the list, for the list box, which asks for its lines by number.
std::vector<ArchiveEntry*> EntryIndex;

char* BlockData(EntryBlock* block) { return reinterpret_cast<char*>(block + 1); }

// Room for bytes in the current block, or in a new one; null when none can be had.
void* Carve(std::size_t bytes)
{
    bytes = (bytes + CarveAlignment - 1) / CarveAlignment * CarveAlignment;
    if (Blocks == nullptr || Blocks->Size - Blocks->Used < bytes) {
        std::size_t size = bytes > EntryBlockSize ? bytes : EntryBlockSize;
        auto* block = static_cast<EntryBlock*>(CheckAlloc(std::malloc(sizeof(EntryBlock) + size)));
        if (block == nullptr)
            return nullptr;
        *block = EntryBlock{Blocks, size, 0};
        Blocks = block;
    }
    void* room = BlockData(Blocks) + Blocks->Used;
    Blocks->Used += bytes;
    return room;
}

char* CopyInto(char* to, const char* text, std::size_t length)
{
    std::memcpy(to, text, length);
    to[length] = '\0';
    return to;
}

bool HasUpperAscii(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            return true;
    return false;
}

// Copies count columns from column first of a line of the given length; columns the line
// does not reach are blanks, so a short line gives blank size and date fields.
void CopyColumns(const char* line, std::size_t length, std::size_t first, std::size_t count,
                 char* to)
{
    for (std::size_t i = 0; i < count; ++i)
        to[i] = first + i < length ? line[first + i] : ' ';
}

// Where the name begins: after the path's last '\' or '/', at 0 when it has none.
std::size_t NameStart(const char* path, std::size_t length)
{
    std::size_t start = length;
    while (start > 0 && path[start - 1] != '\\' && path[start - 1] != '/')
        --start;
    return start;
}

void Link(ArchiveEntry* entry)
{
    if (EntryList.Head == nullptr)
        EntryList.Head = entry;
    else
        EntryList.Cursor->Next = entry;
    EntryList.Cursor = entry;
    EntryIndex.push_back(entry);
}

// One block holds the record, the path as printed and the directory; the name is the path's
// tail unless lower-casing changes it, and then a copy of its own. Lower-casing works on the
// copies, which is what lower-casing the whole line first would give them. A line that does not
// reach the path column has an empty path: its entry keeps its place in the list (line i stays
// entry i) and names nothing. A member whose room could not be had is left out whole, so that
// every entry in the list (and so every list-box line) names a member.
void AppendEntry(const char* line, std::size_t length)
{
    std::size_t pathLength = length > static_cast<std::size_t>(PathColumn) ? length - PathColumn : 0;
    const char* path = line + (pathLength > 0 ? PathColumn : length);
    std::size_t nameStart = NameStart(path, pathLength);
    std::size_t nameLength = pathLength - nameStart;
    bool lowercase = Options.LowercaseNames != 0;
    bool nameChanges = lowercase && HasUpperAscii(path + nameStart, nameLength);
    auto* entry = static_cast<ArchiveEntry*>(
        Carve(sizeof(ArchiveEntry) + pathLength + 1 + nameStart + 1 + (nameChanges ? nameLength + 1 : 0)));
    if (entry == nullptr)
        return;
    *entry = ArchiveEntry{};
    char* texts = reinterpret_cast<char*>(entry + 1);
    entry->Path = CopyInto(texts, path, pathLength);
    entry->Directory = CopyInto(texts + pathLength + 1, path, nameStart);
    entry->Name = nameChanges ? CopyInto(entry->Directory + nameStart + 1, path + nameStart, nameLength)
                              : entry->Path + nameStart;
    CopyColumns(line, length, DateTimeColumn, DateTimeLength, entry->DateTimeText);
    CopyColumns(line, length, 0, SizeTextLength, entry->SizeText);
    entry->SizeText[SizeTextLength] = '\0';
    if (lowercase) {
        LowercaseAscii(entry->Directory, nameStart);
        if (nameChanges)
            LowercaseAscii(entry->Name, nameLength);
        LowercaseAscii(entry->SizeText, SizeTextLength);
        LowercaseAscii(entry->DateTimeText, DateTimeLength);
    }
    Link(entry);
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
    std::size_t length = std::strlen(OutputLines.Cursor->Text);
    if (length != OutputLineLimit || OutputLines.Cursor->Next == nullptr) {
        AppendEntry(OutputLines.Cursor->Text, length);
        return;
    }
    length = JoinedLength(OutputLines.Cursor);
    char* line = working;
    if (length >= WorkingLineSize)
        line = static_cast<char*>(CheckAlloc(std::malloc(length + 1)));
    if (line == nullptr) {
        SkipPieces();
        return;
    }
    JoinPieces(line);
    AppendEntry(line, length);
    if (line != working)
        std::free(line);
}

}  // namespace

void FreeEntryList()
{
    while (Blocks != nullptr) {
        EntryBlock* next = Blocks->Next;
        std::free(Blocks);
        Blocks = next;
    }
    std::vector<ArchiveEntry*>().swap(EntryIndex);
    EntryList.Head = nullptr;
    EntryList.Cursor = nullptr;
}

LONG EntryCount()
{
    return static_cast<LONG>(EntryIndex.size());
}

ArchiveEntry* EntryAt(LONG index)
{
    return index >= 0 && index < EntryCount() ? EntryIndex[static_cast<std::size_t>(index)] : nullptr;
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
