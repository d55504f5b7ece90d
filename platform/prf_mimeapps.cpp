// The File Manager association on the desktop: VESKA's entry as default application for application/zip.
#include "prf_desktop.h"
#include "prf_files.h"

#include <string>
#include <vector>

namespace {

constexpr const char* defaultsSection = "[Default Applications]";
constexpr const char* zipMimeType = "application/zip";

// Splits at '\n'. A final newline adds no empty line, so joining each line plus "\n" gives the
// same newline-terminated text.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Trimmed(const std::string& s)
{
    size_t first = s.find_first_not_of(" \t\r");
    size_t last = s.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// A line whose first non-blank character is '[' starts a new group, which ends the search within
// the defaults group.
bool IsSection(const std::string& line) { return !Trimmed(line).empty() && Trimmed(line)[0] == '['; }

bool IsZipEntry(const std::string& line)
{
    size_t equals = line.find('=');
    // The key is compared with the blanks around it ignored, so " application/zip = x;" still
    // matches.
    return equals != std::string::npos && Trimmed(line.substr(0, equals)) == zipMimeType;
}

// The entry replaces an existing application/zip default, or goes right under the section
// header, or into a new section at the end; nothing else changes.
std::string PrfWithZipDefault(const std::string& mimeapps, const std::string& desktopFileId)
{
    // For example, "application/zip=veska.desktop;".
    const std::string entry = std::string(zipMimeType) + "=" + desktopFileId + ";";
    std::vector<std::string> lines = Lines(mimeapps);
    size_t header = 0;
    while (header < lines.size() && Trimmed(lines[header]) != defaultsSection)
        ++header;
    if (header == lines.size()) {
        // A blank line separates the new group from earlier text, unless the text already ends
        // with a blank line.
        if (!lines.empty() && !Trimmed(lines.back()).empty())
            lines.push_back("");
        lines.push_back(defaultsSection);
        lines.push_back(entry);
    } else {
        size_t i = header + 1;
        // The search stops at the next group, so an application/zip key in another group is never
        // touched.
        while (i < lines.size() && !IsSection(lines[i]) && !IsZipEntry(lines[i]))
            ++i;
        if (i < lines.size() && IsZipEntry(lines[i]))
            lines[i] = entry;
        else
            lines.insert(lines.begin() + static_cast<long>(header + 1), entry);
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

bool PrfSetDefaultZipApplication(const std::string& executable, std::string& why)
{
    // A missing mimeapps.list reads as empty and becomes a file holding just the group and the
    // entry. A file that cannot be read fails here and is left unwritten.
    std::string path = PrfConfigHome() + "/mimeapps.list";
    std::string text;
    bool exists;
    if (!PrfReadFile(path, text, exists, why))
        return false;
    return PrfWriteFileSynced(path, PrfWithZipDefault(text, PrfDesktopFileIdFor(executable)), false, why);
}
