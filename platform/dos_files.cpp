// Files and directories: finding one name, the current directory and disk, and system limits.
#include "dos_util.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// DOS dates count years from 1980 in seven bits.
constexpr int dosEpochYear = 1980;
// Bit n-1 stands for drive n, so only the single drive's bit is set.
constexpr ULONG allDrivesMap = 1u << (PM_ONLY_DRIVE - 1);
// Sizes that do not fit in 32 bits are reported as this value.
constexpr ULONG largestFileSize = 0xFFFFFFFFu;

// Packs day into bits 0-4, month into 5-8 and years since 1980 into 9-15. Day 9, month 2, offset
// 20 give 9 + 64 + 10240 = 10313. Years before 1980 become 0, and the mask wraps offsets above
// 127.
FDATE DateOf(time_t t)
{
    struct tm local;
    localtime_r(&t, &local);
    int year = local.tm_year + 1900 - dosEpochYear;
    if (year < 0)
        year = 0;
    return FDATE{ static_cast<USHORT>(local.tm_mday | (local.tm_mon + 1) << 5 | (year & 0x7F) << 9) };
}

FTIME TimeOf(time_t t)
{
    struct tm local;
    localtime_r(&t, &local);
    // Seconds are halved, so resolution is two seconds, with minutes in bits 5-10 and hours in
    // 11-15. 13:45:31 gives 15 | 45<<5 | 13<<11 = 28079.
    return FTIME{ static_cast<USHORT>(local.tm_sec / 2 | local.tm_min << 5 | local.tm_hour << 11) };
}

std::string LastComponent(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    // "a/b/" gives "b", "name" stays "name" and "/" stays "/".
    return slash == std::string::npos || trimmed.size() == 1 ? trimmed : trimmed.substr(slash + 1);
}

ULONG Clamp(off_t size) { return size > static_cast<off_t>(largestFileSize) ? largestFileSize : static_cast<ULONG>(size); }

void Fill(const std::string& path, const struct stat& info, FILEFINDBUF& buf)
{
    std::memset(&buf, 0, sizeof buf);
    // stat has no creation time, so the last write time stands in for it.
    buf.fdateCreation = buf.fdateLastWrite = DateOf(info.st_mtime);
    buf.ftimeCreation = buf.ftimeLastWrite = TimeOf(info.st_mtime);
    buf.fdateLastAccess = DateOf(info.st_atime);
    buf.ftimeLastAccess = TimeOf(info.st_atime);
    buf.cbFile = S_ISDIR(info.st_mode) ? 0 : Clamp(info.st_size);
    // st_blocks counts 512-byte units.
    buf.cbFileAlloc = Clamp(static_cast<off_t>(info.st_blocks) * 512);
    buf.attrFile = S_ISDIR(info.st_mode) ? FILE_DIRECTORY : FILE_NORMAL;
    // Read-only is set when this process cannot write the file, whatever its mode bits say.
    if (access(path.c_str(), W_OK) != 0)
        buf.attrFile |= FILE_READONLY;
    std::string name = LastComponent(path);
    // The name is cut to leave one byte of the zeroed buffer as its terminator.
    size_t length = name.size() < CCHMAXPATHCOMP - 1 ? name.size() : CCHMAXPATHCOMP - 1;
    std::memcpy(buf.achName, name.data(), length);
    buf.cchName = static_cast<UCHAR>(length > 255 ? 255 : length);
}

}  // namespace

// Wildcards are not expanded: the program asks about one name it has already checked, and a
// file literally named "*" is a file like any other.
APIRET DosFindFirst(PCSZ pszFileName, PHDIR phdir, USHORT usAttribute, PFILEFINDBUF pfindbuf,
                    USHORT cbBuf, PUSHORT pcSearch, ULONG ulReserved)
{
    if (!pszFileName || !*pszFileName || !phdir || !pfindbuf || !pcSearch || ulReserved != 0)
        return ERROR_INVALID_PARAMETER;
    if (cbBuf < sizeof(FILEFINDBUF))
        return ERROR_BUFFER_OVERFLOW;
    // Every search gets the one system handle, which DosFindClose alone accepts.
    if (*phdir == HDIR_CREATE)
        *phdir = HDIR_SYSTEM;
    struct stat info;
    if (stat(pszFileName, &info) != 0) {
        *pcSearch = 0;
        // A missing name reads as a search that found nothing.
        return errno == ENOENT ? ERROR_NO_MORE_FILES : DosErrorFromErrno(errno);
    }
    // A directory matches only when the caller asks for directories. Other attribute bits are not
    // checked.
    if (S_ISDIR(info.st_mode) && !(usAttribute & FILE_DIRECTORY)) {
        *pcSearch = 0;
        return ERROR_NO_MORE_FILES;
    }
    Fill(pszFileName, info, *pfindbuf);
    *pcSearch = 1;
    return NO_ERROR;
}

APIRET DosFindClose(HDIR hdir)
{
    return hdir == HDIR_SYSTEM ? NO_ERROR : ERROR_INVALID_HANDLE;
}

APIRET DosQCurDir(USHORT usDrive, PBYTE pszPathBuf, PUSHORT pcbPathBuf)
{
    if (!pcbPathBuf)
        return ERROR_INVALID_PARAMETER;
    // Drive 0 means the current drive, and the single drive is the only other one accepted.
    if (usDrive != 0 && usDrive != PM_ONLY_DRIVE)
        return ERROR_INVALID_DRIVE;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return errno == ERANGE ? ERROR_FILENAME_EXCED_RANGE : ERROR_PATH_NOT_FOUND;
    std::string dir = cwd;
    // A null buffer counts as too small. On overflow the caller gets the size needed, terminating
    // zero included.
    APIRET rc = pszPathBuf ? DosCopyOut(dir, pszPathBuf, *pcbPathBuf) : ERROR_BUFFER_OVERFLOW;
    if (rc == ERROR_BUFFER_OVERFLOW)
        *pcbPathBuf = static_cast<USHORT>(dir.size() + 1);
    return rc;
}

APIRET DosQCurDisk(PUSHORT pusDrive, PULONG pulLogicalDrives)
{
    if (!pusDrive || !pulLogicalDrives)
        return ERROR_INVALID_PARAMETER;
    *pusDrive = PM_ONLY_DRIVE;
    *pulLogicalDrives = allDrivesMap;
    return NO_ERROR;
}

APIRET DosSelectDisk(USHORT usDrive)
{
    return usDrive == PM_ONLY_DRIVE ? NO_ERROR : ERROR_INVALID_DRIVE;
}

APIRET DosChDir(PCSZ pszDirPath, ULONG ulReserved)
{
    if (!pszDirPath || !*pszDirPath || ulReserved != 0)
        return ERROR_INVALID_PARAMETER;
    if (chdir(pszDirPath) == 0)
        return NO_ERROR;
    // A missing directory is reported as a path error rather than a file error.
    return errno == ENOENT ? ERROR_PATH_NOT_FOUND : DosErrorFromErrno(errno);
}

APIRET DosQSysInfo(USHORT usIndex, PBYTE pbSysInfo, USHORT cbSysInfo)
{
    // Only the maximum path length can be queried.
    if (usIndex != Q_MAX_PATH_LENGTH || !pbSysInfo)
        return ERROR_INVALID_PARAMETER;
    if (cbSysInfo < sizeof(USHORT))
        return ERROR_BUFFER_OVERFLOW;
    USHORT maxPath = PATH_MAX;
    // memcpy lets the caller's buffer be unaligned.
    std::memcpy(pbSysInfo, &maxPath, sizeof maxPath);
    return NO_ERROR;
}
