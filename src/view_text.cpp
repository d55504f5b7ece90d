// The readable form of captured text: invalid UTF-8 and control bytes made visible.
#include "view.h"

namespace {

constexpr unsigned char Tab = 0x09;
constexpr unsigned char LineFeed = 0x0A;
constexpr unsigned char CarriageReturn = 0x0D;
constexpr unsigned char FirstPrintable = 0x20;
constexpr unsigned char Delete = 0x7F;
constexpr char32_t ControlPictures = 0x2400;
constexpr char32_t DeletePicture = 0x2421;
constexpr char Replacement[] = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The second byte's range that keeps a sequence shortest and within Unicode: no overlong
// forms, no surrogates, nothing above U+10FFFF.
bool SecondByteFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0;
    case 0xED: return second <= 0x9F;
    case 0xF0: return second >= 0x90;
    case 0xF4: return second <= 0x8F;
    default: return true;
    }
}

int SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The length of the valid multi-byte sequence that begins at text, or 0. The terminating zero
// is no continuation byte, so a sequence cut short by the end is invalid.
int ValidSequence(const unsigned char* text)
{
    int length = SequenceLength(text[0]);
    if (length == 0 || !SecondByteFits(text[0], text[1]))
        return 0;
    for (int i = 1; i < length; ++i)
        if (!IsContinuation(text[i]))
            return 0;
    return length;
}

// U+2400 to U+2421 all take three bytes in UTF-8.
void AppendPicture(std::string& out, char32_t picture)
{
    out += static_cast<char>(0xE0 | (picture >> 12));
    out += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (picture & 0x3F));
}

bool IsShownControl(unsigned char byte)
{
    return (byte < FirstPrintable && byte != Tab && byte != LineFeed && byte != CarriageReturn)
           || byte == Delete;
}

}  // namespace

std::string ReadableText(const char* text)
{
    std::string out;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    while (*at != '\0') {
        if (IsShownControl(*at)) {
            AppendPicture(out, *at == Delete ? DeletePicture : ControlPictures + *at);
            ++at;
        } else if (*at < 0x80) {
            out += static_cast<char>(*at++);
        } else if (int length = ValidSequence(at); length > 0) {
            out.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(length));
            at += length;
        } else {
            out += Replacement;
            ++at;
        }
    }
    return out;
}
