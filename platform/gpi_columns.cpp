// Display columns of UTF-8 text in a fixed-pitch font: the character widths of the C library.
#include "pmgpi.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace {

constexpr ULONG InvalidByteSize = 1;
constexpr ULONG UnprintableColumns = 1;

// Member names and window texts are UTF-8 whatever the user's locale says, so the widths are
// read under a UTF-8 locale of our own, set for the calling thread only while it counts.
locale_t Utf8Locale()
{
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        if (made == locale_t(0))
            made = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(0));
        return made;
    }();
    return locale;
}

// Switches the calling thread to the UTF-8 locale for the life of the object. Without one
// (a system that has none) the thread's own locale stays, and non-ASCII bytes then count
// one column each.
class Utf8Scope {
public:
    Utf8Scope() : previous_(Utf8Locale() != locale_t(0) ? uselocale(Utf8Locale()) : locale_t(0)) {}
    ~Utf8Scope()
    {
        if (previous_ != locale_t(0))
            uselocale(previous_);
    }
    Utf8Scope(const Utf8Scope&) = delete;
    Utf8Scope& operator=(const Utf8Scope&) = delete;

private:
    locale_t previous_;
};

struct Character {
    ULONG size;
    ULONG columns;
};

// The first character of a non-empty text. A byte that begins no valid (or no complete)
// character is one character of one column, so nothing is ever skipped or split.
Character FirstCharacter(PCSZ text, ULONG length)
{
    std::mbstate_t state{};
    wchar_t wide = 0;
    std::size_t size = std::mbrtowc(&wide, text, length, &state);
    if (size == static_cast<std::size_t>(-1) || size == static_cast<std::size_t>(-2) || size == 0)
        return {InvalidByteSize, UnprintableColumns};
    int width = wcwidth(wide);
    return {static_cast<ULONG>(size), width < 0 ? UnprintableColumns : static_cast<ULONG>(width)};
}

}  // namespace

ULONG PmTextColumns(PCSZ pchText, ULONG cbText)
{
    // Every ASCII byte, printable or not, takes one column: only the rest needs the locale.
    ULONG at = 0;
    while (at < cbText && static_cast<unsigned char>(pchText[at]) < 0x80)
        ++at;
    if (at == cbText)
        return cbText;
    Utf8Scope scope;
    ULONG columns = at;
    while (at < cbText) {
        Character c = FirstCharacter(pchText + at, cbText - at);
        columns += c.columns;
        at += c.size;
    }
    return columns;
}

ULONG PmCharSize(PCSZ pchText, ULONG cbText)
{
    if (cbText == 0)
        return 0;
    Utf8Scope scope;
    return FirstCharacter(pchText, cbText).size;
}
