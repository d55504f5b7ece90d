// Modules: shared libraries loaded at run time (dlopen) and their entry points (dlsym).
#include "dos_util.h"

#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A module handle is a slot index (low 16 bits, never 0) and a generation (high 16 bits).
constexpr ULONG slotMask = 0xFFFF;
// A handle is generation << 16 | slot. Slot 3 in generation 1 gives 0x10003.
constexpr unsigned generationShift = 16;

struct Module {
    // Null marks a free slot.
    void* library = nullptr;
    ULONG generation = 0;
};

// Guards `table`. Each public function holds it around Lookup or Store.
std::mutex tableLock;
std::vector<Module> table(1);   // slot 0 is never used

HMODULE HandleFor(size_t slot) { return static_cast<HMODULE>(table[slot].generation << generationShift | slot); }

Module* Lookup(HMODULE hmod)
{
    size_t slot = hmod & slotMask;
    // A stale handle is refused. After slot 3 is freed and reused, the new generation gives
    // 0x20003, and the old 0x10003 no longer matches.
    if (slot == 0 || slot >= table.size() || !table[slot].library || HandleFor(slot) != hmod)
        return nullptr;
    return &table[slot];
}

HMODULE Store(void* library)
{
    // The first free slot is reused; the table grows only when every slot is taken, up to slotMask
    // slots.
    size_t slot = 1;
    while (slot < table.size() && table[slot].library)
        ++slot;
    if (slot == table.size()) {
        if (slot > slotMask)
            return NULLHANDLE;
        table.emplace_back();
    }
    table[slot].library = library;
    // The generation survives DosFreeModule and steps up on reuse, wrapping at 16 bits.
    table[slot].generation = (table[slot].generation + 1) & slotMask;
    return HandleFor(slot);
}

void CopyReason(PSZ buf, USHORT cb, const char* reason)
{
    if (!buf || cb == 0)
        return;
    // The copy is cut to cb - 1 bytes and always ends with a terminator.
    std::strncpy(buf, reason ? reason : "", cb - 1);
    buf[cb - 1] = '\0';
}

}  // namespace

APIRET DosLoadModule(PSZ pszFailName, USHORT cbFailName, PCSZ pszModName, PHMODULE phmod)
{
    if (!pszModName || !*pszModName || !phmod)
        return ERROR_INVALID_PARAMETER;
    // RTLD_NOW resolves every symbol now, so unresolved symbols fail the load rather than a later
    // call.
    void* library = dlopen(pszModName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        CopyReason(pszFailName, cbFailName, dlerror());
        struct stat info;
        // A bare name is searched for by dlopen, so its failure is taken as a bad format. With a
        // slash, stat decides between bad format and not found.
        bool exists = std::strchr(pszModName, '/') == nullptr || stat(pszModName, &info) == 0;
        return exists ? ERROR_BAD_EXE_FORMAT : ERROR_FILE_NOT_FOUND;
    }
    std::lock_guard<std::mutex> guard(tableLock);
    HMODULE hmod = Store(library);
    if (hmod == NULLHANDLE) {
        // With no slot left, the library is closed again, so the failed call leaves nothing
        // loaded.
        dlclose(library);
        return ERROR_TOO_MANY_OPEN_FILES;
    }
    *phmod = hmod;
    return NO_ERROR;
}

APIRET DosGetProcAddr(HMODULE hmod, PCSZ pszProcName, PPFN ppfn)
{
    if (!pszProcName || !*pszProcName || !ppfn)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(tableLock);
    Module* module = Lookup(hmod);
    if (!module)
        return ERROR_INVALID_HANDLE;
    void* address = dlsym(module->library, pszProcName);
    if (!address)
        return ERROR_PROC_NOT_FOUND;
    *ppfn = reinterpret_cast<PFN>(address);
    return NO_ERROR;
}

APIRET DosFreeModule(HMODULE hmod)
{
    std::lock_guard<std::mutex> guard(tableLock);
    Module* module = Lookup(hmod);
    if (!module)
        return ERROR_INVALID_HANDLE;
    dlclose(module->library);
    module->library = nullptr;
    return NO_ERROR;
}
