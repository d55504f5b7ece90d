// Path information: whether a name is valid, and its full name (absolute, lexically normalised).
#include "dos_util.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t maxComponentLength = 255;   // NAME_MAX of the usual file systems

// Valid: not empty, every component at most 255 bytes, the whole below PATH_MAX. The wildcard
// characters pass, as they do for the documented check.
APIRET CheckName(const std::string& path)
{
    if (path.empty())
        return ERROR_INVALID_NAME;
    if (path.size() >= PATH_MAX)
        return ERROR_FILENAME_EXCED_RANGE;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end - start > maxComponentLength)
            return ERROR_FILENAME_EXCED_RANGE;
        start = end + 1;
    }
    return NO_ERROR;
}

// "." and empty components vanish, ".." removes the one before it (and stays at the root).
// Symbolic links are not followed: the file need not exist.
std::string Normalise(const std::string& absolute)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? "/" : result;
}

APIRET FullName(const std::string& path, std::string& full)
{
    APIRET rc = CheckName(path);
    if (rc != NO_ERROR)
        return rc;
    std::string absolute = path;
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return errno == ERANGE ? ERROR_FILENAME_EXCED_RANGE : ERROR_PATH_NOT_FOUND;
        absolute = std::string(cwd) + "/" + path;
    }
    full = Normalise(absolute);
    return CheckName(full);
}

}  // namespace

APIRET DosQPathInfo(PCSZ pszPath, USHORT usInfoLevel, PBYTE pBuf, USHORT cbBuf, ULONG ulReserved)
{
    if (!pszPath || ulReserved != 0)
        return ERROR_INVALID_PARAMETER;
    std::string path = pszPath;
    switch (usInfoLevel) {
    case FIL_NAMEISVALID:
        return CheckName(path);
    case FIL_QUERYFULLNAME: {
        std::string full;
        APIRET rc = FullName(path, full);
        return rc != NO_ERROR ? rc : DosCopyOut(full, pBuf, cbBuf);
    }
    default:
        return ERROR_INVALID_LEVEL;
    }
}
