// The desktop program entry: veska.desktop in the user's applications directory, written once,
// unless the installation's own entry already starts the program.
#include "pmprf.h"
#include "pm_lasterror.h"
#include "prf_desktop.h"
#include "prf_files.h"

#include <atomic>
#include <string>
#include <sys/stat.h>

namespace {

constexpr const char* iconNames[] = { "veska.png", "veska.svg" };

std::atomic<HPROGRAM> lastProgramHandle{ 0 };

HPROGRAM Fail(ULONG id, const std::string& text)
{
    PmSetLastError(id, text.c_str());
    return NULLHANDLE;
}

// A desktop entry string value: backslash and control characters as escapes.
std::string EntryString(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

constexpr const char* execReservedCharacters = " \t\n\"'\\><~|&;$*?#()`";

// One Exec argument: quoted when it holds a blank or a character the desktop entry format
// reserves, so that it stays one argument; bare otherwise, since some launchers (xdg-open
// without a desktop environment) do not unquote it. '%' is doubled so that it is never a field code.
std::string ExecArgument(const std::string& arg)
{
    if (arg.find_first_of(execReservedCharacters) == std::string::npos) {
        std::string bare;
        for (char c : arg)
            bare += c == '%' ? std::string("%%") : std::string(1, c);
        return bare;
    }
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted.push_back('\\');
        quoted.push_back(c);
        if (c == '%')
            quoted.push_back('%');
    }
    return quoted + "\"";
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string IconFor(const PROGDETAILS& details, const std::string& executable)
{
    if (details.pszIcon && *details.pszIcon)
        return details.pszIcon;
    size_t slash = executable.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : executable.substr(0, slash + 1);
    for (const char* name : iconNames)
        if (!dir.empty() && IsFile(dir + name))
            return dir + name;
    return std::string();
}

std::string DesktopEntry(const PROGDETAILS& details)
{
    std::string executable = details.pszExecutable;
    std::string title = details.pszTitle && *details.pszTitle ? details.pszTitle : "VESKA";
    std::string icon = IconFor(details, executable);
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + EntryString(title) + "\n";
    text += "Exec=" + EntryString(ExecArgument(executable) + " %f") + "\n";
    text += "Path=" + EntryString(PrfHomeDir()) + "\n";
    if (!icon.empty())
        text += "Icon=" + EntryString(icon) + "\n";
    text += "Terminal=false\nMimeType=application/zip;\nCategories=Utility;Archiving;Compression;\n";
    return text;
}

}  // namespace

HPROGRAM PrfAddProgram(HINI hini, const PROGDETAILS* pDetails, HPROGRAM hGroup)
{
    (void)hGroup;   // the desktop has no program groups; its menus sort entries by category
    if (hini != HINI_USERPROFILE && hini != HINI_PROFILE)
        return Fail(PMERR_INVALID_INI_FILE_HANDLE, "program entries belong to the user profile");
    if (!pDetails || !pDetails->pszExecutable || !*pDetails->pszExecutable)
        return Fail(PMERR_INI_INVALID_PARAMETER, "no program named for the entry");
    // A second entry for the same program would show VESKA twice in the menus, and once the
    // package is removed it would stay behind pointing at nothing.
    if (PrfShippedEntryStarts(pDetails->pszExecutable)) {
        PmClearLastError();
        return ++lastProgramHandle;
    }
    std::string path = PrfDataHome() + "/applications/" + prfDesktopFileId;
    if (IsFile(path))
        return Fail(PMERR_PROGRAM_ENTRY_EXISTS, "the program entry " + path + " exists already");
    std::string why;
    if (!PrfWriteFileSynced(path, DesktopEntry(*pDetails), true, why))
        return Fail(IsFile(path) ? PMERR_PROGRAM_ENTRY_EXISTS : PMERR_PROGRAM_ENTRY_FAILED, why);
    PmClearLastError();
    return ++lastProgramHandle;
}
