// Help instances: creation from HELPINIT, association with windows, destruction, and the
// instance window that answers the HM_* requests.
#include "help_internal.h"
#include "pm_hooks.h"
#include "pm_lasterror.h"
#include "pmwin.h"

#include <algorithm>
#include <new>

namespace {

constexpr PCSZ kInstanceClass = "VskHelpInstance";
constexpr USHORT kResourceFormMarker = 0xFFFF;

// Owns every live instance record; an entry leaves only through WinDestroyHelpInstance, which also
// destroys the record.
std::vector<std::unique_ptr<HelpInstanceData>> instances;

// A help table is accepted in its resource form only; null means no table.
bool HelpTableId(PHELPTABLE table, USHORT& id)
{
    // The table pointer carries a resource id rather than an address: the high word must be
    // kResourceFormMarker and the low word the id, so 0xFFFF0005 yields id 5. A value wider than
    // 32 bits cannot be in that form.
    const auto value = reinterpret_cast<std::uintptr_t>(table);
    id = 0;
    if (value == 0)
        return true;
    if (value > 0xFFFFFFFFu || HIUSHORT(static_cast<ULONG>(value)) != kResourceFormMarker)
        return false;
    id = LOUSHORT(static_cast<ULONG>(value));
    // Id 0 in resource form is refused, since a tableId of 0 means no table.
    return id != 0;
}

bool RecordIsUsable(const HELPINIT* init, USHORT& tableId)
{
    if (!init) {
        PmSetLastError(HMERR_INVALID_HELPINIT, "WinCreateHelpInstance: no HELPINIT record");
        return false;
    }
    if (init->cb != sizeof(HELPINIT)) {
        PmSetLastError(HMERR_INVALID_HELPINIT,
                       ("WinCreateHelpInstance: HELPINIT.cb is " + std::to_string(init->cb)
                        + ", expected sizeof(HELPINIT) = " + std::to_string(sizeof(HELPINIT))).c_str());
        return false;
    }
    if (init->pszTutorialName || init->hmodAccelActionBarModule || init->idAccelTable || init->idActionBar) {
        PmSetLastError(HMERR_INVALID_HELPINIT,
                       "WinCreateHelpInstance: tutorials and own help window keys or action bars are not supported");
        return false;
    }
    if (!HelpTableId(init->phtHelpTable, tableId)) {
        PmSetLastError(HMERR_INVALID_HELPINIT,
                       "WinCreateHelpInstance: the help table must be given as HELPTABLE_FROM_RESOURCE(id)");
        return false;
    }
    return true;
}

// The instance's non-zero return code when its help table cannot be used.
ULONG CheckHelpTable(HelpInstanceData& inst)
{
    if (inst.tableId == 0)
        return 0;
    std::string why;
    const void* table = PmFindResource(inst.tableModule, RT_HELPTABLE, inst.tableId);
    if (HelpTableIsValid(static_cast<const HELPTABLEDEF*>(table), why))
        return 0;
    PmSetLastError(HMERR_HELPTABLE_UNDEFINED, ("help table " + std::to_string(inst.tableId) + ": " + why).c_str());
    return HMERR_HELPTABLE_UNDEFINED;
}

// The window a request from the program is about: the active window when it has help from
// this instance, else the first window associated with it.
HWND RequestWindow(const HelpInstanceData& inst)
{
    HWND active = WinQueryActiveWindow(HWND_DESKTOP);
    if (active && HelpAssociatedWindowOf(inst, active))
        return active;
    return inst.associated.empty() ? NULLHANDLE : inst.associated.front();
}

ULONG DisplayHelp(HelpInstanceData& inst, MPARAM mp1, MPARAM mp2)
{
    HWND notify = HelpNotifyWindow(inst, RequestWindow(inst));
    // Only the resource-id form of HM_DISPLAY_HELP is served; any other form is reported as a
    // missing panel.
    if (LONGFROMMP(mp2) != HM_RESOURCEID) {
        HelpNotifyError(notify, HMERR_PANEL_NOT_FOUND);
        return HMERR_PANEL_NOT_FOUND;
    }
    USHORT panel = SHORT1FROMMP(mp1);
    // A panel id of 0 stands for the help-for-help panel.
    return HelpShowPanel(inst, panel ? panel : inst.library.helpForHelp, notify);
}

ULONG Request(HelpInstanceData& inst, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case HM_DISPLAY_HELP:
        return DisplayHelp(inst, mp1, mp2);
    case HM_EXT_HELP:
        return HelpExtendedHelp(inst, RequestWindow(inst));
    case HM_KEYS_HELP:
        return HelpKeysHelp(inst, RequestWindow(inst));
    case HM_HELP_INDEX:
        return HelpShowIndex(inst);
    case HM_DISMISS_WINDOW:
        HelpDismiss(inst);
        return 0;
    }
    // Reached only for messages that HelpInstanceProc does not route here.
    return 0;
}

MRESULT HelpInstanceProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    HelpInstanceData* inst = HelpInstanceFromHwnd(hwnd);
    if (!inst)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case HM_DISPLAY_HELP:
    case HM_EXT_HELP:
    case HM_KEYS_HELP:
    case HM_HELP_INDEX:
    case HM_DISMISS_WINDOW:
        // An allocation failure while building or showing a page becomes HMERR_NO_MEMORY, both as
        // the result and through HM_ERROR, instead of leaving the window procedure by exception.
        try {
            return MRFROMLONG(Request(*inst, msg, mp1, mp2));
        } catch (const std::bad_alloc&) {
            HelpNotifyError(HelpNotifyWindow(*inst, RequestWindow(*inst)), HMERR_NO_MEMORY);
            return MRFROMLONG(HMERR_NO_MEMORY);
        }
    case HM_REQUEST_ENDED:
        HelpRequestEnded(*inst);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND CreateInstanceWindow(HAB hab)
{
    // A child of HWND_OBJECT is an object window, never shown, used only to receive the HM_*
    // messages; HelpInstanceProc finds the record by this handle.
    WinRegisterClass(hab, kInstanceClass, HelpInstanceProc, 0, 0);
    return WinCreateWindow(HWND_OBJECT, kInstanceClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0,
                           nullptr, nullptr);
}

void Unassociate(HWND hwndApp)
{
    // Removing hwndApp from every instance keeps each window associated with at most one instance.
    for (auto& inst : instances)
        std::erase(inst->associated, hwndApp);
}

}  // namespace

HelpInstanceData* HelpInstanceFromHwnd(HWND hwnd)
{
    // A null hwnd never matches, though a registered record's hwnd is never null, as creation
    // returns before registering when the window fails.
    for (auto& inst : instances)
        if (hwnd && inst->hwnd == hwnd)
            return inst.get();
    return nullptr;
}

const std::vector<std::unique_ptr<HelpInstanceData>>& HelpInstances() { return instances; }

HWND WinCreateHelpInstance(HAB hab, PHELPINIT init)
{
    USHORT tableId = 0;
    if (!RecordIsUsable(init, tableId))
        return NULLHANDLE;
    auto inst = std::make_unique<HelpInstanceData>();
    std::string why;
    bool missing = false;
    // A load failure other than a missing file still creates the instance, reporting its code
    // through ulReturnCode below.
    ULONG code = HelpLoadLibrary(init->pszHelpLibraryName, inst->library, why, missing);
    if (missing) {
        PmSetLastError(HMERR_LIB_FILE_MISSING, why.c_str());
        return NULLHANDLE;
    }
    // Returning here drops inst and the library loaded into it.
    inst->hwnd = CreateInstanceWindow(hab);
    if (!inst->hwnd)
        return NULLHANDLE;   // the window system said why
    inst->hab = hab;
    inst->title = init->pszHelpWindowTitle ? init->pszHelpWindowTitle : "";
    inst->showPanelIds = init->usShowPanelId == CMIC_SHOW_PANEL_ID;
    inst->tableModule = init->hmodHelpTableModule;
    inst->tableId = tableId;
    // Only one code is reported: a library error takes precedence, and the help table is checked
    // only when the library loaded.
    if (code != 0)
        PmSetLastError(code, why.c_str());
    else
        code = CheckHelpTable(*inst);
    init->ulReturnCode = code;
    HWND hwnd = inst->hwnd;
    // The record is registered only after every step that can fail, so HelpInstanceFromHwnd never
    // sees a half-built instance.
    instances.push_back(std::move(inst));
    // The context hook is set on each creation; WinDestroyHelpInstance clears it when the last
    // instance goes.
    PmSetHelpHook(HelpContextHook);
    return hwnd;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance)
{
    auto it = std::find_if(instances.begin(), instances.end(),
                           [&](const auto& inst) { return hwndHelpInstance && inst->hwnd == hwndHelpInstance; });
    if (it == instances.end()) {
        PmSetLastError(HMERR_INVALID_HELP_INSTANCE, "WinDestroyHelpInstance: not a help instance");
        return FALSE;
    }
    // The record is moved out before the erase so it outlives it; the record and its help window
    // are destroyed when inst leaves scope, after the object window.
    std::unique_ptr<HelpInstanceData> inst = std::move(*it);
    instances.erase(it);
    if (instances.empty())
        PmSetHelpHook(nullptr);
    WinDestroyWindow(inst->hwnd);
    return TRUE;   // the help window goes with the record
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp)
{
    HelpInstanceData* inst = HelpInstanceFromHwnd(hwndHelpInstance);
    // A null hwndHelpInstance is allowed and only removes hwndApp from whichever instance had it.
    if (hwndHelpInstance && !inst) {
        PmSetLastError(HMERR_INVALID_HELP_INSTANCE, "WinAssociateHelpInstance: not a help instance");
        return FALSE;
    }
    // The window check needs the instance's anchor block, so it is made only when an instance is
    // given.
    if (!hwndApp || (inst && !WinIsWindow(inst->hab, hwndApp))) {
        PmSetLastError(PMERR_INVALID_HWND, "WinAssociateHelpInstance: not a window");
        return FALSE;
    }
    Unassociate(hwndApp);
    if (inst)
        inst->associated.push_back(hwndApp);
    return TRUE;
}
