// Process-wide switches: hard errors, ending the process, the beep and the critical section.
#include "pmdos.h"

#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr USHORT lowestFrequency = 0x25;
constexpr USHORT highestFrequency = 0x7FFF;
constexpr int maxCritSecDepth = 0xFFFF;

std::recursive_mutex critSec;
thread_local int critSecDepth = 0;

}  // namespace

// Linux has no hard-error pop-ups: errors always come back as return codes, so there is
// nothing to switch; only the argument is checked.
APIRET DosError(USHORT fEnable)
{
    return fEnable == HARDERROR_DISABLE || fEnable == HARDERROR_ENABLE
               ? NO_ERROR : ERROR_INVALID_PARAMETER;
}

// Nothing runs after an EXIT_PROCESS: destructors of process-wide objects would race the
// worker threads that may still be capturing a command's output.
void DosExit(USHORT fTerminate, USHORT usExitCode)
{
    if (fTerminate == EXIT_THREAD)
        pthread_exit(nullptr);
    _exit(usExitCode);
}

// There is no speaker to drive: the bell goes to standard error when that is a terminal,
// where a user can hear it; the duration is not waited out.
APIRET DosBeep(USHORT usFrequency, USHORT usDuration)
{
    (void)usDuration;
    if (usFrequency < lowestFrequency || usFrequency > highestFrequency)
        return ERROR_INVALID_FREQUENCY;
    if (isatty(STDERR_FILENO)) {
        ssize_t written = write(STDERR_FILENO, "\a", 1);
        (void)written;
    }
    return NO_ERROR;
}

// Threads cannot be suspended on Linux: the critical section is a mutex that every user of it
// holds, nesting as the documented calls do.
APIRET DosEnterCritSec(void)
{
    if (critSecDepth >= maxCritSecDepth)
        return ERROR_CRITSEC_OVERFLOW;
    critSec.lock();
    ++critSecDepth;
    return NO_ERROR;
}

APIRET DosExitCritSec(void)
{
    if (critSecDepth == 0)
        return ERROR_CRITSEC_UNDERFLOW;
    --critSecDepth;
    critSec.unlock();
    return NO_ERROR;
}
