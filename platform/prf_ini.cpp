// The profile's INI text: applications of named byte-string values, escaped so that every byte survives.
#include "prf_ini.h"

#include <cstring>

namespace {

// This header opens every formatted profile. PrfParseIni passes over it as comment lines starting
// with ';'.
constexpr const char* header =
    "; VESKA profile. Values are byte strings: \\\\ is a backslash, \\xHH any other byte\n"
    "; outside printable ASCII. Edit with care.\n";
// These characters are escaped only in application and key names. '=' splits an entry, brackets
// frame a section, ';' and '#' start comments, and the space is escaped too.
constexpr const char* nameSpecials = "=[];# ";
constexpr char hexDigits[] = "0123456789ABCDEF";

// Printable ASCII stays readable; a backslash and, in names, the characters that carry meaning
// in this format are escaped, as is every other byte.
std::string Escape(const std::string& bytes, bool isName)
{
    std::string out;
    for (unsigned char c : bytes) {
        // For example, the name "a=b" becomes "a\x3Db", while the value "a=b" stays as it is. A
        // tab byte becomes "\x09" and a backslash becomes two backslashes.
        bool special = isName && std::strchr(nameSpecials, c) != nullptr;
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c <= 0x7E && !special) {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(hexDigits[c >> 4]);
            out.push_back(hexDigits[c & 0xF]);
        }
    }
    return out;
}

int HexValue(char c)
{
    // Accepts upper- or lower-case digits and returns 0 to 15, else -1. The test of c keeps strchr
    // from matching the string's terminating NUL.
    const char* p = c ? std::strchr(hexDigits, c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c) : nullptr;
    return p ? static_cast<int>(p - hexDigits) : -1;
}

// Reverses Escape. A backslash not followed by another backslash, or by 'x' and two hex digits,
// makes the whole text invalid, so the caller drops the line.
bool Unescape(const std::string& text, std::string& bytes)
{
    bytes.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            bytes.push_back('\\');
            i += 1;
        } else if (i + 3 < text.size() && text[i + 1] == 'x'
                   && HexValue(text[i + 2]) >= 0 && HexValue(text[i + 3]) >= 0) {
            bytes.push_back(static_cast<char>(HexValue(text[i + 2]) << 4 | HexValue(text[i + 3])));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

bool ParseSection(const std::string& line, std::string& app)
{
    // The caller has already seen the leading '['. At least "[x]" is needed, and the name between
    // the brackets must unescape to something non-empty.
    return line.size() >= 3 && line.back() == ']' && Unescape(line.substr(1, line.size() - 2), app)
           && !app.empty();
}

bool ParseEntry(const std::string& line, std::string& key, std::string& value)
{
    size_t equals = line.find('=');
    // Splits at the first '=', which an escaped key never contains. An empty key is rejected, but
    // an empty value is allowed.
    return equals != std::string::npos && equals > 0 && Unescape(line.substr(0, equals), key)
           && Unescape(line.substr(equals + 1), value);
}

}  // namespace

int PrfParseIni(const std::string& text, PrfIni& ini)
{
    ini.clear();
    int skipped = 0;
    bool inApp = false;
    std::string app, key, value;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Dropping a trailing CR lets files with CRLF line endings parse.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // After an unreadable section header, inApp is false, so the entries below it are
            // counted as skipped rather than filed under the previous application.
            inApp = ParseSection(line, app);
            skipped += inApp ? 0 : 1;
        } else if (inApp && ParseEntry(line, key, value)) {
            // When a key appears twice, the later line wins.
            ini[app][key] = value;
        } else {
            ++skipped;
        }
    }
    return skipped;
}

std::string PrfFormatIni(const PrfIni& ini)
{
    std::string text = header;
    for (const auto& [app, keys] : ini) {
        // An application with no keys writes no section, so deleting its last key removes it from
        // the file.
        if (keys.empty())
            continue;
        text += "\n[" + Escape(app, true) + "]\n";
        for (const auto& [key, value] : keys)
            text += Escape(key, true) + "=" + Escape(value, false) + "\n";
    }
    return text;
}
