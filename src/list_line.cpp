// The list-box line of an archive entry: name, size, date and time and directory in columns.
#include "list.h"

#include "pmgpi.h"

#include <cstring>

namespace {

const char Ellipsis[] = "...";
constexpr std::size_t EllipsisLength = 3;
// " size date-and-time ": what stands between the name's column and the directory.
constexpr std::size_t MiddleLength = 1 + SizeTextLength + 1 + DateTimeLength + 1;
// A name may take what the line has left after its padding, the middle columns and the room
// for a cut directory's "...", so that every column after it is always shown.
constexpr std::size_t NameRoom = ListLineSize - 1 - NameColumns - MiddleLength - EllipsisLength;

// A line being made in its ListLineSize bytes, always zero-terminated.
struct LineMaker {
    char* text;
    std::size_t used;
};

void Append(LineMaker& line, const char* from, std::size_t count)
{
    std::memcpy(line.text + line.used, from, count);
    line.used += count;
    line.text[line.used] = '\0';
}

void AppendBlanks(LineMaker& line, std::size_t count)
{
    std::memset(line.text + line.used, ' ', count);
    line.used += count;
    line.text[line.used] = '\0';
}

// The bytes of the longest beginning of text that fits in room and ends between characters.
std::size_t WholeCharactersWithin(const char* text, std::size_t length, std::size_t room)
{
    std::size_t end = 0;
    while (end < length) {
        std::size_t next = end + PmCharSize(text + end, static_cast<ULONG>(length - end));
        if (next > room)
            break;
        end = next;
    }
    return end;
}

// A text too long for the room left is shown cut, between two characters, and marked with
// "..." so that the cut is seen; the entry itself keeps the whole path for every action.
void AppendWithin(LineMaker& line, const char* text, std::size_t room)
{
    std::size_t length = std::strlen(text);
    if (length <= room) {
        Append(line, text, length);
        return;
    }
    Append(line, text, WholeCharactersWithin(text, length, room - EllipsisLength));
    Append(line, Ellipsis, EllipsisLength);
}

// The date and time as "%15s" shows them: right-aligned, at most DateTimeLength characters.
void AppendDateTime(LineMaker& line, const char* dateTime)
{
    std::size_t length = 0;
    while (length < DateTimeLength && dateTime[length] != '\0')
        ++length;
    AppendBlanks(line, DateTimeLength - length);
    Append(line, dateTime, length);
}

}  // namespace

std::size_t NamePadding(const char* name, std::size_t length)
{
    ULONG columns = PmTextColumns(name, static_cast<ULONG>(length));
    return columns < NameColumns ? NameColumns - columns : 0;
}

void FormatListBoxLine(const ArchiveEntry* entry, char* line)
{
    LineMaker maker = {line, 0};
    line[0] = '\0';
    AppendWithin(maker, entry->Name, NameRoom);
    AppendBlanks(maker, NamePadding(line, maker.used));
    Append(maker, " ", 1);
    Append(maker, entry->SizeText, std::strlen(entry->SizeText));
    Append(maker, " ", 1);
    AppendDateTime(maker, entry->DateTimeText);
    Append(maker, " ", 1);
    AppendWithin(maker, entry->Directory, ListLineSize - 1 - maker.used);
}
