// Fitting a path into a given number of characters for display, with "..." for what is left out.
//
// The room is counted in display columns, so a name in Greek or Japanese gets the room it
// really takes on the screen. Every cut falls just before or after an ASCII separator, dot or
// blank, so a UTF-8 name is never split inside a character.
#include "pathfit.h"

#include "pmgpi.h"

#include <cstring>

namespace {

const char Ellipsis[] = "...";
constexpr USHORT EllipsisLength = 3;
constexpr USHORT DrivePrefixSize = 2;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

unsigned Columns(const char* text, std::size_t bytes) { return PmTextColumns(text, static_cast<ULONG>(bytes)); }

unsigned Columns(const char* text) { return Columns(text, std::strlen(text)); }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Appends count characters at the end of out.
void AppendChars(char* out, const char* from, std::size_t count)
{
    std::size_t used = std::strlen(out);
    std::memcpy(out + used, from, count);
    out[used + count] = '\0';
}

void AppendString(char* out, const char* from) { AppendChars(out, from, std::strlen(from)); }

// Copies the leading drive prefix and path segments that fit into room, then the dots
// and the whole name.
USHORT KeepWholeName(const char* text, const char* name, char* out, unsigned room)
{
    room -= Columns(name);
    bool separatorAfterDots = false;
    const char* position = text;
    if (DrivePrefixLength(text) == DrivePrefixSize) {
        position = text + DrivePrefixSize;
        if (room >= DrivePrefixSize) {
            AppendChars(out, text, DrivePrefixSize);
            room -= DrivePrefixSize;
            if (room > 0) {
                room -= 1;
                separatorAfterDots = true;
            }
        }
    }
    for (;;) {
        unsigned length = PathSegmentLength(position);
        if (length == 0 || Columns(position, length) > room)
            break;
        AppendChars(out, position, length);
        room -= Columns(position, length);
        position += length;
    }
    AppendString(out, Ellipsis);
    if (separatorAfterDots)
        AppendString(out, "\\");
    AppendString(out, name);
    return 1;
}

// Appends as many dot-separated parts of the name as fit; false when not even the first fits.
bool CutAtDots(const char* name, char* out, unsigned& room)
{
    unsigned length = DotPartLength(name);
    if (length == 0 || Columns(name, length) > room)
        return false;
    AppendChars(out, name, length);
    room -= Columns(name, length);
    const char* position = name + length;
    while (*position == '.') {
        unsigned part = 1u + DotPartLength(position + 1);
        if (Columns(position, part) > room)
            break;
        AppendChars(out, position, part);
        room -= Columns(position, part);
        position += part;
    }
    return true;
}

// Appends as many blank-ended words of the name as fit; false when none fits.
bool CutAtBlanks(const char* name, char* out, unsigned& room)
{
    bool appended = false;
    const char* position = name;
    for (;;) {
        unsigned length = WordLength(position);
        if (length == 0 || Columns(position, length) > room)
            break;
        AppendChars(out, position, length);
        room -= Columns(position, length);
        position += length;
        appended = true;
    }
    return appended;
}

// Shows the beginning of a name that is too long to show whole.
USHORT KeepNameBeginning(const char* name, char* out, unsigned room)
{
    constexpr unsigned DotsAndSeparator = 4;
    if (room <= DotsAndSeparator)
        return 0;
    room -= DotsAndSeparator;
    AppendString(out, "...\\");
    bool cutAtDots = CutAtDots(name, out, room);
    if (!cutAtDots && !CutAtBlanks(name, out, room))
        return 0;
    AppendString(out, Ellipsis);
    return 1;
}

}  // namespace

USHORT DrivePrefixLength(const char* text)
{
    return (IsAsciiLetter(text[0]) && text[1] == ':') ? DrivePrefixSize : 0;
}

const char* PathNamePart(const char* text)
{
    const char* start = text + DrivePrefixLength(text);
    const char* lastBackslash = std::strrchr(start, '\\');
    const char* lastSlash = std::strrchr(start, '/');
    const char* separator = lastBackslash;
    if (separator == nullptr || (lastSlash != nullptr && lastSlash > separator))
        separator = lastSlash;
    if (separator == nullptr)
        return start;
    if (separator > start)
        return separator + 1;
    // A leading '\' is the root and is left out of the name; a leading '/' stays with it.
    return *separator == '\\' ? separator + 1 : start;
}

USHORT PathSegmentLength(const char* position)
{
    if (IsSeparator(*position))
        return 1;
    const char* next = std::strpbrk(position, "\\/");
    return next == nullptr ? 0 : static_cast<USHORT>(next - position);
}

USHORT DotPartLength(const char* position)
{
    const char* dot = std::strchr(position, '.');
    return static_cast<USHORT>(dot == nullptr ? std::strlen(position) : dot - position);
}

USHORT WordLength(const char* position)
{
    const char* blank = std::strchr(position, ' ');
    return static_cast<USHORT>(blank == nullptr ? std::strlen(position) : blank - position + 1);
}

USHORT ShortenPath(const char* text, char* out, USHORT n)
{
    out[0] = '\0';
    if (Columns(text) <= n) {
        std::strcpy(out, text);
        return 1;
    }
    if (n <= EllipsisLength)
        return 0;
    unsigned room = n - EllipsisLength;
    const char* name = PathNamePart(text);
    if (Columns(name) <= room)
        return KeepWholeName(text, name, out, room);
    return KeepNameBeginning(name, out, room);
}
