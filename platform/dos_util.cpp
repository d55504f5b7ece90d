// Internal helpers shared by the control-program services: errno translation and the program's own path.
#include "dos_util.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

// One errno value paired with the return code that stands for it.
struct ErrnoCode { int err; APIRET rc; };

// Searched front to back and the first match wins; several errno values, such as EACCES, EPERM,
// EROFS and EISDIR, share one code.
constexpr ErrnoCode errnoCodes[] = {
    { ENOENT,       ERROR_FILE_NOT_FOUND },
    { ENOTDIR,      ERROR_PATH_NOT_FOUND },
    { EACCES,       ERROR_ACCESS_DENIED },
    { EPERM,        ERROR_ACCESS_DENIED },
    { EROFS,        ERROR_ACCESS_DENIED },
    { EISDIR,       ERROR_ACCESS_DENIED },
    { EBADF,        ERROR_INVALID_HANDLE },
    { EMFILE,       ERROR_TOO_MANY_OPEN_FILES },
    { ENFILE,       ERROR_TOO_MANY_OPEN_FILES },
    { ENOMEM,       ERROR_NOT_ENOUGH_MEMORY },
    { ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE },
    { ELOOP,        ERROR_PATH_NOT_FOUND },
    { EINVAL,       ERROR_INVALID_PARAMETER },
    { EPIPE,        ERROR_BROKEN_PIPE },
    { ENOEXEC,      ERROR_BAD_EXE_FORMAT },
    { EAGAIN,       ERROR_NO_PROC_SLOTS },
    { ECHILD,       ERROR_WAIT_NO_CHILDREN },
    { ESRCH,        ERROR_INVALID_PROCID },
    { EIO,          ERROR_READ_FAULT },
    { ENOSPC,       ERROR_WRITE_FAULT },
    { EEXIST,       ERROR_FILE_EXISTS },
};

}  // namespace

APIRET DosErrorFromErrno(int err)
{
    for (const ErrnoCode& entry : errnoCodes)
        if (entry.err == err)
            return entry.rc;
    // An errno missing from the table, zero included, becomes ERROR_ACCESS_DENIED.
    return ERROR_ACCESS_DENIED;
}

std::string DosExecutablePath()
{
    char path[PATH_MAX + 1];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    // A failed read (-1) and an empty link both give the empty string.
    if (length <= 0)
        return std::string();
    return std::string(path, static_cast<size_t>(length));
}

APIRET DosCopyOut(const std::string& text, PBYTE buf, ULONG cb)
{
    if (!buf)
        return ERROR_INVALID_PARAMETER;
    // The terminator counts: "abc" needs cb of at least 4, so cb 3 fails.
    if (text.size() + 1 > cb)
        return ERROR_BUFFER_OVERFLOW;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return NO_ERROR;
}

std::vector<std::string> DosAbsoluteEntries(const std::string& list)
{
    std::vector<std::string> dirs;
    size_t start = 0;
    // The `<=` visits the piece after the last colon: "/bin::lib:" gives "/bin", "", "lib", "",
    // and only "/bin" is kept.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string dir = list.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/')
            dirs.push_back(dir);
        start = end + 1;
    }
    return dirs;
}
