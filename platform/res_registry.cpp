// The resource loader's registry: each module's table of menus, accelerators, dialogs, help tables, icons.
#include "pmres.h"
#include "pm_lasterror.h"
#include "pmwin.h"

#include <map>
#include <mutex>

namespace {

// The registry keeps the caller's table pointer and count, not a copy, so the table must stay
// valid for as long as lookups can reach it.
struct Table {
    const PMRESOURCE* entries = nullptr;
    USHORT count = 0;
};

// Guards the module map, so registering and looking up can run on different threads.
std::mutex lock;
// One table per module handle; registering the same handle again replaces its earlier table.
std::map<HMODULE, Table> modules;

}  // namespace

BOOL PmRegisterResources(HMODULE hmod, const PMRESOURCE* table, USHORT count)
{
    // A null table is accepted only with a count of zero, which registers an empty table.
    if (!table && count) {
        PmSetLastError(PMERR_INVALID_PARAMETER, "PmRegisterResources: no table");
        return FALSE;
    }
    std::lock_guard<std::mutex> g(lock);
    modules[hmod] = Table{table, count};
    return TRUE;
}

const void* PmFindResource(HMODULE hmod, USHORT type, USHORT id)
{
    std::lock_guard<std::mutex> g(lock);
    auto it = modules.find(hmod);
    // A module with no table and an id missing from its table both end in the same not-found
    // error.
    if (it != modules.end())
        for (USHORT i = 0; i < it->second.count; ++i) {
            const PMRESOURCE& r = it->second.entries[i];
            if (r.type == type && r.id == id) return r.data;
        }
    PmSetLastError(PMERR_RESOURCE_NOT_FOUND, "The resource is not in the module's resource table");
    return nullptr;
}
