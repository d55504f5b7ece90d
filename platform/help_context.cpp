// Context help: F1 and Help buttons resolved through the help table to a panel, extended help
// and keys help, with the questions these ask the program.
#include "help_internal.h"
#include "pm_hooks.h"
#include "pmwin.h"

namespace {

// Owner chains are short; the bound only guards against a cycle.
constexpr int kMaxChain = 64;

// The next window up: the owner, or the parent for a window without one.
HWND Up(HWND hwnd)
{
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    HWND next = owner ? owner : WinQueryWindow(hwnd, QW_PARENT);
    return next == HWND_DESKTOP || next == HWND_OBJECT ? NULLHANDLE : next;
}

USHORT WindowId(HWND hwnd) { return WinQueryWindowUShort(hwnd, QWS_ID); }

// The instance whose associated window the active window belongs to.
HelpInstanceData* InstanceFor(HWND hwnd)
{
    for (const auto& inst : HelpInstances())
        if (HelpAssociatedWindowOf(*inst, hwnd))
            return inst.get();
    return nullptr;
}

// hwnd's own row, else the nearest row up its owner chain (a window without help of its own,
// such as a message box, gets its owner's extended help).
std::optional<HelpRow> RowFor(const HelpInstanceData& inst, HWND hwnd)
{
    for (int depth = 0; hwnd && depth < kMaxChain; ++depth, hwnd = Up(hwnd)) {
        if (auto row = HelpFindRow(inst.tableModule, inst.tableId, WindowId(hwnd)))
            return row;
    }
    return std::nullopt;
}

// HM_EXT_HELP_UNDEFINED is asked once per user request: the program's answer is a new
// HM_EXT_HELP, and were that one undefined too, asking again would never end.
ULONG ExtendedHelpUndefined(HelpInstanceData& inst, HWND notify)
{
    if (inst.extHelpUndefinedAsked || !notify) {
        HelpNotifyError(notify, HMERR_HELPITEM_NOT_FOUND);
        return HMERR_HELPITEM_NOT_FOUND;
    }
    inst.extHelpUndefinedAsked = true;
    WinSendMsg(notify, HM_EXT_HELP_UNDEFINED, MPVOID, MPVOID);
    WinPostMsg(inst.hwnd, HM_REQUEST_ENDED, MPVOID, MPVOID);
    return 0;
}

// What the item id names: the focus window, or else a highlighted menu item.
USHORT ItemContext(USHORT itemId)
{
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    return focus && WindowId(focus) == itemId ? HLPM_WINDOW : HLPM_MENU;
}

void ContextHelp(HelpInstanceData& inst, HWND hwndActive, USHORT itemId)
{
    HWND notify = HelpNotifyWindow(inst, hwndActive);
    auto row = HelpFindRow(inst.tableModule, inst.tableId, WindowId(hwndActive));
    if (!row) {
        HelpExtendedHelp(inst, hwndActive);
        return;
    }
    USHORT panel = 0;
    SubitemLookup found = HelpFindSubitem(inst.tableModule, row->subtableId, itemId, panel);
    if (found == SubitemLookup::Found) {
        HelpShowPanel(inst, panel, notify);
        return;
    }
    if (found == SubitemLookup::Malformed)
        HelpNotifyError(notify, HMERR_HELPTABLE_UNDEFINED);
    MRESULT handled = WinSendMsg(notify, HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(ItemContext(itemId)),
                                 MPFROM2SHORT(row->windowId, itemId));
    if (!SHORT1FROMMR(handled))
        HelpExtendedHelp(inst, hwndActive);
}

}  // namespace

HWND HelpAssociatedWindowOf(const HelpInstanceData& inst, HWND hwnd)
{
    for (int depth = 0; hwnd && depth < kMaxChain; ++depth, hwnd = Up(hwnd)) {
        for (HWND associated : inst.associated)
            if (associated == hwnd)
                return hwnd;
    }
    return NULLHANDLE;
}

HWND HelpNotifyWindow(const HelpInstanceData& inst, HWND hwnd)
{
    HWND app = HelpAssociatedWindowOf(inst, hwnd);
    if (!app)
        app = inst.associated.empty() ? NULLHANDLE : inst.associated.front();
    HWND client = app ? WinWindowFromID(app, FID_CLIENT) : NULLHANDLE;
    return client ? client : app;
}

void HelpContextHook(HWND hwndActive, USHORT idFocusOrMenuItem)
{
    HelpInstanceData* inst = hwndActive ? InstanceFor(hwndActive) : nullptr;
    if (!inst)
        return;
    inst->extHelpUndefinedAsked = false;   // a new request of the user
    ContextHelp(*inst, hwndActive, idFocusOrMenuItem);
}

ULONG HelpExtendedHelp(HelpInstanceData& inst, HWND hwnd)
{
    HWND notify = HelpNotifyWindow(inst, hwnd);
    auto row = RowFor(inst, hwnd);
    if (!row || row->extendedPanel == 0)
        return ExtendedHelpUndefined(inst, notify);
    return HelpShowPanel(inst, row->extendedPanel, notify);
}

ULONG HelpKeysHelp(HelpInstanceData& inst, HWND hwnd)
{
    HWND notify = HelpNotifyWindow(inst, hwnd);
    USHORT panel = notify ? SHORT1FROMMR(WinSendMsg(notify, HM_QUERY_KEYS_HELP, MPVOID, MPVOID)) : 0;
    if (panel == 0) {
        HelpNotifyError(notify, HMERR_PANEL_NOT_FOUND);
        return HMERR_PANEL_NOT_FOUND;
    }
    return HelpShowPanel(inst, panel, notify);
}

void HelpRequestEnded(HelpInstanceData& inst) { inst.extHelpUndefinedAsked = false; }
