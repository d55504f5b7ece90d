// Threads: detached std::threads started with one argument; a failed start is a return code, never a crash.
#include "pmdos.h"

#include <atomic>
#include <new>
#include <system_error>
#include <thread>

namespace {

std::atomic<TID> lastThreadId{ 1 };   // 1 is the main thread, as on the documented system

}  // namespace

// The documented calls ask for a 4096-byte stack; Linux threads get the system's default,
// since the C library alone needs more than that.
APIRET DosCreateThread(PFNTHREAD pfn, PVOID pArg, PTID ptid)
{
    if (!pfn)
        return ERROR_INVALID_PARAMETER;
    try {
        std::thread thread(pfn, pArg);
        thread.detach();
    } catch (const std::system_error&) {
        return ERROR_MAX_THRDS_REACHED;
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    TID tid = ++lastThreadId;
    if (ptid)
        *ptid = tid;
    return NO_ERROR;
}
