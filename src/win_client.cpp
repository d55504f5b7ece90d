// CLIENTWNDPROC: the main client window's messages - size, focus, menus, state, pointer, drops, help.
#include "win.h"

#include "diag.h"
#include "dlgs.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "pmdos.h"
#include "pmhelp.h"
#include "view.h"
#include "winstate.h"

namespace {

const char ModuleWin[] = "win";
constexpr USHORT LineListFocus = 191;
constexpr USHORT LineActivateOnRestore = 206;
constexpr USHORT LineSingleSelectionOff = 454;
constexpr USHORT LineSingleSelectionOn = 458;
constexpr USHORT LinePointer = 473;

USHORT MenuInitDone;

void MinMaxFrame(const SWP* placement)
{
    Minimized = (placement->fs & SWP_MINIMIZE) != 0;
    // The window manager does not resize an iconified window, so the title follows the state
    // here as well as on WM_SIZE.
    UpdateTitle();
    if (!(placement->fs & (SWP_RESTORE | SWP_MAXIMIZE)))
        return;
    if (ZipFileName[0] == '\0' && Options.AutoOpenDialog
        && ShowOpenDialog(ClientWindow, ZipFileName)) {
        UpdateTitle();
        RefreshListing();
    }
    StartAsIcon = 0;
    if (!WinSetActiveWindow(HWND_DESKTOP, ClientWindow))
        ReportPmFailure(ModuleWin, LineActivateOnRestore);
}

// A double click views the one member the list box reports, without the View dialog.
void ViewDoubleClicked()
{
    if (ListInvalid || ZipFileName[0] == '\0')
        return;
    LONG index = QuerySingleSelection(ModuleWin, LineSingleSelectionOff, LineSingleSelectionOn);
    if (index == LIT_NONE)
        return;
    ClearEntryMarks();
    CopyEntryPath(index, FileIdBuffer);
    RunView();
}

BOOL DropAllowed()
{
    return !OwnedWindowOpen(ClientWindow) && !CommandRunning;
}

// The block of dropped names now belongs to the program, which frees it in any case. The
// drop is queued behind its query, so a dialog or command that has begun in between refuses
// it all the same: a second dialog or command must never start inside the first.
void FilesDropped(MPARAM block)
{
    const char* names = static_cast<const char*>(PVOIDFROMMP(block)) + FILEDROP_HEADER;
    if (DropAllowed())
        AddDroppedFiles(names);
    else
        WinAlarm(HWND_DESKTOP, WA_NOTE);
    CheckDos(DosFreeSeg(SELECTOROF(PVOIDFROMMP(block))));
}

void InitMenu()
{
    if (MenuInitDone)
        return;
    UpdateMenuStates();
    MenuInitDone = 1;
}

void SetListFocus()
{
    if (!WinSetFocus(HWND_DESKTOP, MainListBox))
        ReportPmFailure(ModuleWin, LineListFocus);
}

void ShowCurrentPointer()
{
    if (!WinSetPointer(HWND_DESKTOP, CurrentPointer))
        ReportPmFailure(ModuleWin, LinePointer);
}

}  // namespace

MRESULT CLIENTWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_SIZE:
        SizeListBox();
        UpdateTitle();
        break;
    case WM_SETFOCUS:
        if (SHORT1FROMMP(mp2) && MainListBox != NULLHANDLE)
            WinPostMsg(hwnd, WM_SETLISTFOCUS, MPVOID, MPVOID);
        break;
    case WM_SETLISTFOCUS:
        SetListFocus();
        break;
    case WM_COMMAND:
        if (ExecuteCommand(SHORT1FROMMP(mp1)))
            return MRFROMSHORT(0);
        break;
    case WM_INITMENU:
        InitMenu();
        break;
    case WM_MENUEND:
        MenuInitDone = 0;
        break;
    case WM_SAVEAPPLICATION:
        // A desktop session may ask while the start-up is still under way (a first-run
        // dialog or a help failure on the screen): the settings are not read yet, and a
        // refused start-up must store nothing.
        if (StartUpComplete)
            SaveOptions();
        break;
    case WM_MINMAXFRAME:
        MinMaxFrame(static_cast<const SWP*>(PVOIDFROMMP(mp1)));
        break;
    case WM_ERASEBACKGROUND:
        return MRFROMSHORT(TRUE);
    case WM_MOUSEMOVE:
        ShowCurrentPointer();
        return MRFROMSHORT(TRUE);
    case WM_BUTTON1DBLCLK:
        ViewDoubleClicked();
        break;
    case HM_ERROR:
    case HM_QUERY_KEYS_HELP:
    case HM_EXT_HELP_UNDEFINED:
    case WM_EXTHELPDONE:
        return HelpMessage(hwnd, msg, mp1, mp2);
    case WM_FILEDROPQUERY:
        return MRFROMSHORT(DropAllowed());
    case WM_FILEDROP:
        FilesDropped(mp1);
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
