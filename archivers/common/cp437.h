// Member names without a sure encoding: libzip's guess between UTF-8 and CP437, and its conversion.
#pragma once

#include <string>
#include <string_view>

namespace arch {

// True when libzip takes the stored bytes for UTF-8 (or ASCII): printable ASCII, tab, CR, LF and
// well-formed lead and continuation bytes (overlong forms included). Anything else is CP437.
bool ReadsAsUtf8(std::string_view raw);

// The CP437 bytes in UTF-8, one character per byte, control bytes as their CP437 pictures.
void AppendCp437AsUtf8(std::string_view raw, std::string& out);

}  // namespace arch
