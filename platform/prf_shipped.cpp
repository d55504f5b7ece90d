// The desktop entry an installation ships: found as the desktop finds it, and whether it starts a given program.
#include "prf_desktop.h"
#include "dos_util.h"
#include "prf_files.h"
#include "pmdos.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* defaultDataDirs = "/usr/local/share:/usr/share";
constexpr const char* entryGroup = "[Desktop Entry]";

std::vector<std::string> DataDirs()
{
    std::vector<std::string> dirs{ PrfDataHome() };
    const char* value = std::getenv("XDG_DATA_DIRS");
    for (std::string& dir : DosAbsoluteEntries(value && *value ? value : defaultDataDirs))
        dirs.push_back(std::move(dir));
    return dirs;
}

// The first entry under the id, as the desktop picks it; false when there is none.
bool ReadShippedEntry(std::string& text)
{
    for (const std::string& dir : DataDirs()) {
        std::string path = dir + "/applications/" + prfShippedDesktopFileId;
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        bool exists;
        std::string why;
        return PrfReadFile(path, text, exists, why) && exists;
    }
    return false;
}

std::string Trimmed(const std::string& s)
{
    size_t first = s.find_first_not_of(" \t\r");
    size_t last = s.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// A string value with its escapes (\s \n \t \r \\) resolved.
std::string Unescaped(const std::string& raw)
{
    std::string value;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            value.push_back(raw[i]);
            continue;
        }
        char c = raw[++i];
        value.push_back(c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c);
    }
    return value;
}

// A key's value in the [Desktop Entry] group; empty when the key is missing.
std::string EntryValue(const std::string& text, const std::string& key)
{
    bool inGroup = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line[0] == '[') {
            inGroup = line == entryGroup;
            continue;
        }
        size_t equals = line.find('=');
        if (inGroup && equals != std::string::npos && Trimmed(line.substr(0, equals)) == key)
            return Unescaped(Trimmed(line.substr(equals + 1)));
    }
    return std::string();
}

// The program an Exec line starts: its first argument, quoted or not.
std::string ExecProgram(const std::string& exec)
{
    std::string program;
    if (exec.empty() || exec[0] != '"')
        return exec.substr(0, exec.find_first_of(" \t"));
    for (size_t i = 1; i < exec.size() && exec[i] != '"'; ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size())
            ++i;
        program.push_back(exec[i]);
    }
    return program;
}

// The real file a program name stands for: a bare name through PATH, links resolved.
std::string RealProgram(const std::string& name)
{
    std::string path = name;
    if (name.find('/') == std::string::npos) {
        char found[PATH_MAX];
        if (DosSearchPath(DSP_PATHREF, "PATH", name.c_str(), reinterpret_cast<PBYTE>(found), sizeof found) != NO_ERROR)
            return std::string();
        path = found;
    }
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : std::string();
}

}  // namespace

bool PrfShippedEntryStarts(const std::string& executable)
{
    std::string text;
    if (!ReadShippedEntry(text) || EntryValue(text, "Hidden") == "true")
        return false;
    std::string shipped = RealProgram(ExecProgram(EntryValue(text, "Exec")));
    return !shipped.empty() && shipped == RealProgram(executable);
}

std::string PrfDesktopFileIdFor(const std::string& executable)
{
    return PrfShippedEntryStarts(executable) ? prfShippedDesktopFileId : prfDesktopFileId;
}
