// Path search: finds a program in the directories of a PATH-style list, never in the current directory.
#include "dos_util.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string PathList(USHORT usControl, PCSZ pszPathOrName)
{
    if (!(usControl & DSP_PATHREF))
        return pszPathOrName;
    const char* value = std::getenv(pszPathOrName);
    return value ? value : "";
}

// Empty and relative entries name the current directory (or one below it); a downloaded
// folder that was made current must never supply the archiver, so they are passed over.
bool SearchList(const std::string& list, const std::string& name, std::string& found)
{
    for (const std::string& dir : DosAbsoluteEntries(list)) {
        std::string candidate = dir.back() == '/' ? dir + name : dir + "/" + name;
        if (IsRegularFile(candidate)) {
            found = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

APIRET DosSearchPath(USHORT usControl, PCSZ pszPathOrName, PCSZ pszFilename, PBYTE pBuf, USHORT cbBuf)
{
    if (!pszPathOrName || !pszFilename || !*pszFilename || !pBuf)
        return ERROR_INVALID_PARAMETER;
    std::string name = pszFilename;
    std::string found;
    if (name.find('/') != std::string::npos) {
        if (!IsRegularFile(name))
            return ERROR_FILE_NOT_FOUND;
        found = name;
    } else if (!SearchList(PathList(usControl, pszPathOrName), name, found)) {
        return ERROR_FILE_NOT_FOUND;
    }
    return DosCopyOut(found, pBuf, cbBuf);
}
