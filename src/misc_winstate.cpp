// Window-state and menu helpers: the busy state, button and menu enabling, the sort check
// mark, and the main window's stored placement.
#include "winstate.h"

#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "options.h"
#include "pmprf.h"
#include "pmwin.h"

namespace {

const char ModuleMisc[] = "misc";
// Fixed values given to ReportPmFailure as the line shown in the internal-error prompt, used in
// place of __LINE__.
constexpr USHORT LineSetBusyPointer = 592;
constexpr USHORT LineClearBusyPointer = 602;
constexpr USHORT LineEnableDelete = 644;
constexpr USHORT LineEnableExtract = 645;
constexpr USHORT LineEnableView = 646;
constexpr USHORT LineEnableAdd = 647;
constexpr USHORT LineQueryPlacement = 305;
constexpr USHORT LineWriteCx = 311;
constexpr USHORT LineWriteCy = 313;
constexpr USHORT LineWriteSwp = 315;

// Shows the current pointer at once while the main window is the active one.
void ShowCurrentPointer(USHORT line)
{
    // While another window is active, the pointer is only recorded in CurrentPointer and not set
    // on the screen.
    if (WinQueryActiveWindow(HWND_DESKTOP) != FrameWindow)
        return;
    if (!WinSetPointer(HWND_DESKTOP, CurrentPointer))
        ReportPmFailure(ModuleMisc, line);
}

void EnableButton(USHORT id, BOOL enable, USHORT line)
{
    if (!WinEnableWindow(WinWindowFromID(ClientWindow, id), enable))
        ReportPmFailure(ModuleMisc, line);
}

BOOL SetMenuItemAttribute(USHORT id, USHORT mask, USHORT value)
{
    HWND menu = WinWindowFromID(FrameWindow, FID_MENU);
    // TRUE in mp1 makes the menu search its submenus for id as well; the low half of the reply is
    // the success flag that the callers return.
    return SHORT1FROMMR(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                                   MPFROM2SHORT(mask, value)));
}

void WriteProfileLong(const char* key, LONG value, USHORT line)
{
    // The value is stored as the raw bytes of a LONG, not as text.
    if (!PrfWriteProfileData(HINI_USERPROFILE, ProfileApp, key, &value, sizeof value))
        ReportPmFailure(ModuleMisc, line);
}

}  // namespace

void SetBusy()
{
    Busy = 1;
    CurrentPointer = WaitPointer;
    ShowCurrentPointer(LineSetBusyPointer);
}

void ClearBusy()
{
    CurrentPointer = ArrowPointer;
    Busy = 0;
    ShowCurrentPointer(LineClearBusyPointer);
}

void UpdateButtons()
{
    // An empty ZipFileName means no archive is open, and all four buttons are disabled. With an
    // archive open but ListInvalid set, only Add stays enabled.
    BOOL open = ZipFileName[0] != '\0';
    BOOL listed = open && !ListInvalid;
    EnableButton(IDM_DELETE, listed, LineEnableDelete);
    EnableButton(IDM_EXTRACT, listed, LineEnableExtract);
    EnableButton(IDM_VIEW, listed, LineEnableView);
    EnableButton(IDM_ADD, open, LineEnableAdd);
}

void UpdateMenuStates()
{
    static constexpr USHORT NeedListing[] = {IDM_DELETE, IDM_EXTRACT, IDM_VIEW};
    static constexpr USHORT NeedArchive[] = {IDM_ADD, IDM_SELECT_ALL, IDM_DESELECT_ALL,
                                             IDM_VIEW_LAST_OUTPUT, IDM_CLOSE_ZIP};
    BOOL open = ZipFileName[0] != '\0';
    BOOL listed = open && !ListInvalid;
    // Same rule as UpdateButtons: the first group needs a valid listing, the second only an open
    // archive.
    for (USHORT id : NeedListing)
        SetMenuItemEnabled(id, listed);
    for (USHORT id : NeedArchive)
        SetMenuItemEnabled(id, open);
}

BOOL SetMenuItemEnabled(USHORT id, BOOL enable)
{
    // Only the MIA_DISABLED bit changes: a value of 0 clears it and enables the item, while
    // MIA_DISABLED sets it.
    return SetMenuItemAttribute(id, MIA_DISABLED, enable ? 0 : MIA_DISABLED);
}

BOOL SetMenuItemChecked(USHORT id, BOOL check)
{
    return SetMenuItemAttribute(id, MIA_CHECKED, check ? MIA_CHECKED : 0);
}

void SavePlacement()
{
    SWP placement = {};
    // A placement that could not be read is not stored: a zero-sized record would hide the
    // window at the next start.
    if (!WinQueryWindowPos(FrameWindow, &placement)) {
        ReportPmFailure(ModuleMisc, LineQueryPlacement);
        return;
    }
    // A minimized window writes nothing, so the profile keeps the placement and screen size last
    // saved while it was not minimized.
    if (placement.fs & SWP_MINIMIZE)
        return;
    // A failed write of the screen size is reported but does not stop the following writes.
    WriteProfileLong(KeyCx, WinQuerySysValue(HWND_DESKTOP, SV_CXFULLSCREEN), LineWriteCx);
    WriteProfileLong(KeyCy, WinQuerySysValue(HWND_DESKTOP, SV_CYFULLSCREEN), LineWriteCy);
    if (!PrfWriteProfileData(HINI_USERPROFILE, ProfileApp, KeySwpFrame, &placement,
                             sizeof placement))
        ReportPmFailure(ModuleMisc, LineWriteSwp);
}
