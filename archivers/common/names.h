// Member and file names: what a listing may print, ASCII case folding, path separators.
#pragma once

#include <string>
#include <string_view>

namespace arch {

inline bool IsSeparator(char c) { return c == '/' || c == '\\'; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string AsciiLower(std::string_view text);
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

bool IsValidUtf8(std::string_view text);

// Only bytes 0x20-0x7E: such a name reads the same in every encoding and prints as it is.
bool IsPrintableAscii(std::string_view text);

// The name as a listing prints it: control characters (C0, DEL, C1) and broken UTF-8 become '?',
// so a name can never break a line or move a column.
std::string DisplayName(std::string_view utf8);
bool NeedsDisplayChange(std::string_view utf8);

// True when a stored name holds a C0 control byte or DEL.
bool HasControlByte(std::string_view raw);

// The display form of a name stored in CP437, given its stored bytes and libzip's conversion
// (one character per byte, control bytes turned into pictures): each control byte shows as '?'.
std::string DisplayCp437Name(std::string_view raw, std::string_view converted);

// The part after the last '/' or '\' (the whole text when there is none).
std::string_view FileNamePart(std::string_view path);

bool HasWildcard(std::string_view text);

}  // namespace arch
