// Creating and removing files: new files only, made exclusively, private to their owner.
#include "dos_util.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

}  // namespace

APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PUSHORT pusAction, ULONG ulFileSize,
               USHORT usAttribute, USHORT fsOpenFlags, USHORT fsOpenMode, ULONG ulReserved)
{
    (void)ulFileSize;
    (void)usAttribute;
    (void)ulReserved;
    if (!pszFileName || !phf || !pusAction
        || fsOpenFlags != (OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS)
        || (fsOpenMode & OPEN_ACCESS_WRITEONLY) == 0)
        return ERROR_INVALID_PARAMETER;
    // O_EXCL with O_CREAT fails on any existing name, a dangling symbolic link included, so
    // a name planted by someone else is never written through.
    int fd;
    do
        fd = open(pszFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, OwnerOnly);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return DosErrorFromErrno(errno);
    *phf = static_cast<HFILE>(fd);
    *pusAction = FILE_CREATED;
    return NO_ERROR;
}

APIRET DosDelete(PCSZ pszFileName, ULONG ulReserved)
{
    (void)ulReserved;
    if (!pszFileName)
        return ERROR_INVALID_PARAMETER;
    if (unlink(pszFileName) != 0)
        return DosErrorFromErrno(errno);
    return NO_ERROR;
}
