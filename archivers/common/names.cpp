// Display form of names, UTF-8 checks and ASCII case folding.
#include "names.h"

namespace arch {

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is broken.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  // The sequence is decoded to check it: a bad lead byte, a cut-off or bad continuation, an
  // overlong form (value below the length's minimum), a surrogate or a value past U+10FFFF all
  // give 0. Example: C0 80 decodes to 0, below 0x80, and gives 0; E2 82 AC decodes to 0x20AC and
  // gives 3.
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  unsigned minimum = 0;
  unsigned value = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) { length = 2; minimum = 0x80; value = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { length = 3; minimum = 0x800; value = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { length = 4; minimum = 0x10000; value = lead & 0x07; }
  else return 0;
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

bool IsControlSequence(std::string_view text, size_t i, size_t length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // C0 controls and DEL take one byte; the C1 controls take two.
  if (length == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080..U+009F are encoded as C2 80..C2 9F.
  return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
}

}  // namespace

std::string AsciiLower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = AsciiLower(c);
  return lowered;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool IsPrintableAscii(std::string_view text) {
  // Any byte outside 0x20..0x7E sets outside; the loop runs to the end without an early return.
  unsigned char outside = 0;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    outside |= static_cast<unsigned char>(u < 0x20 || u > 0x7E);
  }
  return outside == 0;
}

bool NeedsDisplayChange(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = Utf8SequenceLength(utf8, i);
    // A broken sequence or a control character is exactly what DisplayName replaces with '?'.
    if (length == 0 || IsControlSequence(utf8, i, length)) return true;
    i += length;
  }
  return false;
}

std::string DisplayName(std::string_view utf8) {
  if (!NeedsDisplayChange(utf8)) return std::string(utf8);
  std::string shown;
  shown.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = Utf8SequenceLength(utf8, i);
    if (length == 0 || IsControlSequence(utf8, i, length)) {
      shown += '?';
      // A broken sequence is passed over one byte at a time, so each byte that starts no valid
      // sequence gives its own '?'. Example: E2 41 becomes "?A".
      i += length == 0 ? 1 : length;
    } else {
      shown.append(utf8.substr(i, length));
      i += length;
    }
  }
  return shown;
}

bool HasControlByte(std::string_view raw) {
  for (char c : raw)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// Walks raw and converted together, one converted character per raw byte as the CP437 conversion
// produces them, and puts '?' wherever the raw byte is a control.
std::string DisplayCp437Name(std::string_view raw, std::string_view converted) {
  std::string shown;
  size_t at = 0;
  for (char c : raw) {
    const size_t length = at < converted.size() ? Utf8SequenceLength(converted, at) : 0;
    if (length == 0) return DisplayName(converted);  // not libzip's conversion of raw after all
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    if (control) shown += '?';
    else shown.append(converted.substr(at, length));
    at += length;
  }
  // Converted text left over after the last raw byte also shows that the two do not correspond.
  return at == converted.size() ? shown : DisplayName(converted);
}

std::string_view FileNamePart(std::string_view path) {
  // Searches back for the last separator: "a/b/" gives an empty part, and a path without any
  // separator comes back whole.
  for (size_t i = path.size(); i > 0; --i)
    if (IsSeparator(path[i - 1])) return path.substr(i);
  return path;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace arch
