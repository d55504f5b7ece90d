// File identity: what tells a file apart from one that replaced it under the same name.
#include "pmdos.h"

#include <sys/stat.h>

BOOL PmQueryFileIdentity(PCSZ pszPath, PPMFILEID pid)
{
    *pid = PMFILEID{};
    struct stat st {};
    if (pszPath == nullptr || stat(pszPath, &st) != 0)
        return FALSE;
    constexpr unsigned long long nanoseconds = 1000000000ULL;
    pid->dev = static_cast<unsigned long long>(st.st_dev);
    pid->ino = static_cast<unsigned long long>(st.st_ino);
    pid->size = static_cast<unsigned long long>(st.st_size);
    pid->mtime = static_cast<unsigned long long>(st.st_mtim.tv_sec) * nanoseconds
                 + static_cast<unsigned long long>(st.st_mtim.tv_nsec);
    return TRUE;
}

BOOL PmSameFileIdentity(const PMFILEID* a, const PMFILEID* b)
{
    return a->dev == b->dev && a->ino == b->ino && a->size == b->size && a->mtime == b->mtime;
}
