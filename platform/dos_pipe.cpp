// Files and pipes: anonymous pipes, reading, writing and closing descriptors, messages to a handle.
#include "dos_util.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

APIRET DosMakePipe(PHFILE phfRead, PHFILE phfWrite, USHORT cbPipe)
{
    (void)cbPipe;   // the system's default size serves every use here
    if (!phfRead || !phfWrite)
        return ERROR_INVALID_PARAMETER;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return DosErrorFromErrno(errno);
    *phfRead = static_cast<HFILE>(ends[0]);
    *phfWrite = static_cast<HFILE>(ends[1]);
    return NO_ERROR;
}

APIRET DosRead(HFILE hf, PVOID pBuf, USHORT cbBuf, PUSHORT pcbBytesRead)
{
    if (!pBuf || !pcbBytesRead)
        return ERROR_INVALID_PARAMETER;
    ssize_t n;
    do
        n = read(static_cast<int>(hf), pBuf, cbBuf);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        *pcbBytesRead = 0;
        return DosErrorFromErrno(errno);
    }
    *pcbBytesRead = static_cast<USHORT>(n);
    return NO_ERROR;
}

// Writes everything unless the descriptor fails. A pipe whose reader went away gives
// ERROR_BROKEN_PIPE where the process ignores SIGPIPE; this call leaves that choice alone.
APIRET DosWrite(HFILE hf, const void* pBuf, USHORT cbBuf, PUSHORT pcbBytesWritten)
{
    if ((!pBuf && cbBuf) || !pcbBytesWritten)
        return ERROR_INVALID_PARAMETER;
    const char* bytes = static_cast<const char*>(pBuf);
    USHORT done = 0;
    while (done < cbBuf) {
        ssize_t n = write(static_cast<int>(hf), bytes + done, cbBuf - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *pcbBytesWritten = done;
            return DosErrorFromErrno(errno);
        }
        done = static_cast<USHORT>(done + n);
    }
    *pcbBytesWritten = done;
    return NO_ERROR;
}

APIRET DosClose(HFILE hf)
{
    // A close interrupted by a signal has still released the descriptor on Linux: never retry.
    if (close(static_cast<int>(hf)) != 0 && errno != EINTR)
        return DosErrorFromErrno(errno);
    return NO_ERROR;
}

APIRET DosPutMessage(HFILE hf, USHORT cbMsg, const CHAR* pchMsg)
{
    USHORT written = 0;
    return DosWrite(hf, pchMsg, cbMsg, &written);
}
