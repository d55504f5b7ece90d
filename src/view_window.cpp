// VIEWDLGPROC: the View output window (1200) - its two forms, its remembered placement, Copy and View Next.
#include "view.h"

#include "cmd.h"
#include "diag.h"
#include "dlg.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "progress.h"
#include "winstate.h"

#include <string>

namespace {

const char ModuleView[] = "view";
const char LastOutputTitle[] = "View Last Output";
const char ViewFont[] = "8.Courier";

HWND TextOf(HWND dialog) { return WinWindowFromID(dialog, IDC_VIEW_TEXT); }

void EnableItem(HWND dialog, USHORT id, BOOL enable, USHORT line)
{
    if (!WinEnableWindow(WinWindowFromID(dialog, id), enable))
        ReportPmFailure(ModuleView, line);
}

void InsertText(HWND dialog, const char* text)
{
    WinSendDlgItemMsg(dialog, IDC_VIEW_TEXT, MLM_INSERT, MPFROMP(const_cast<char*>(text)), MPVOID);
}

void CursorToStart(HWND dialog, USHORT line)
{
    if (!WinSendDlgItemMsg(dialog, IDC_VIEW_TEXT, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0)))
        ReportPmFailure(ModuleView, line);
}

// The last-output form begins with the command line composed last, which a cancelled dialog
// may have composed without running it.
void ShowLastOutputForm(HWND dialog)
{
    if (!WinSetWindowText(dialog, LastOutputTitle))
        ReportPmFailure(ModuleView, __LINE__);
    InsertText(dialog, (ReadableText(CommandLine) + "\n").c_str());
    EnableItem(dialog, IDC_VIEW_NEXT, FALSE, __LINE__);
}

void ApplyViewPlacement()
{
    if (!WinSetMultWindowPos(AnchorBlock, &Options.ViewPlacement, 1))
        ReportPmFailure(ModuleView, __LINE__);
}

// The stored size and position first, then, if the window was maximized, the maximized state.
// The placement is used whatever the screen's size now.
void RestoreViewPlacement(HWND dialog)
{
    if (!Options.ViewPlacementSaved)
        return;
    BOOL maximized = (Options.ViewPlacement.fs & SWP_MAXIMIZE) != 0;
    Options.ViewPlacement.fs = SWP_SIZE | SWP_MOVE;
    Options.ViewPlacement.hwnd = dialog;
    if (maximized) {
        ApplyViewPlacement();
        Options.ViewPlacement.fs = SWP_MAXIMIZE;
    }
    ApplyViewPlacement();
    SizeViewText(dialog, &Options.ViewPlacement);
}

MRESULT InitViewWindow(HWND dialog, MPARAM mp1, MPARAM mp2)
{
    SubclassViewText(dialog);
    EnableItem(dialog, IDC_VIEW_COPY, FALSE, __LINE__);
    CenterDialog(dialog);
    WinSetPresParam(TextOf(dialog), PP_FONTNAMESIZE, sizeof ViewFont,
                    const_cast<char*>(ViewFont));
    if (LimitOutput) {
        SetViewTitle(dialog);
        AdvanceViewCursor(dialog);
    } else {
        ShowLastOutputForm(dialog);
    }
    RestoreViewPlacement(dialog);
    FillViewText(dialog);
    CursorToStart(dialog, __LINE__);
    // The view's command is over and its result is on the screen.
    ClearBusy();
    return WinDefDlgProc(dialog, WM_INITDLG, mp1, mp2);
}

// Every resize, and every maximize or restore, is remembered; a move alone is not.
void RememberPlacement(HWND dialog, const SWP* placement)
{
    Options.ViewPlacementSaved = 1;
    Options.ViewPlacement = *placement;
    SizeViewText(dialog, placement);
}

void DeleteAllText(HWND dialog)
{
    MRESULT length = WinSendDlgItemMsg(dialog, IDC_VIEW_TEXT, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID);
    if (LONGFROMMR(length) != 0
        && !WinSendDlgItemMsg(dialog, IDC_VIEW_TEXT, MLM_DELETE, MPFROMLONG(0), length))
        ReportPmFailure(ModuleView, __LINE__);
}

// A member whose command would not fit the command line is not run: the user is told, and
// the window shows its name with no text rather than the previous member's.
BOOL RunNextView(HWND dialog)
{
    CopyViewPath(EntryList.Cursor);
    if (!ComposeViewCommand()) {
        ReportCommandTooLong(dialog);
        return FALSE;
    }
    ExpectProgress(ProgressViewing, 1);
    RunPkunzipCommand();
    return TRUE;
}

void ViewNext(HWND dialog)
{
    if (!WinSetFocus(HWND_DESKTOP, TextOf(dialog)))
        ReportPmFailure(ModuleView, __LINE__);
    if (EntryList.Cursor == nullptr)
        return;
    BOOL ran = RunNextView(dialog);
    AdvanceViewCursor(dialog);
    EnableItem(dialog, IDC_VIEW_COPY, FALSE, __LINE__);
    if (!WinEnableWindowUpdate(TextOf(dialog), FALSE))
        ReportPmFailure(ModuleView, __LINE__);
    DeleteAllText(dialog);
    if (ran)
        FillViewText(dialog);
    CursorToStart(dialog, __LINE__);
    SetViewTitle(dialog);
    if (!WinEnableWindowUpdate(TextOf(dialog), TRUE))
        ReportPmFailure(ModuleView, __LINE__);
    ClearBusy();
}

void CopySelection(HWND dialog)
{
    if (!WinSendDlgItemMsg(dialog, IDC_VIEW_TEXT, MLM_COPY, MPVOID, MPVOID))
        ReportPmFailure(ModuleView, __LINE__);
}

}  // namespace

MRESULT VIEWDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        return InitViewWindow(hwnd, mp1, mp2);
    case WM_ADJUSTWINDOWPOS: {
        const auto* placement = static_cast<const SWP*>(PVOIDFROMMP(mp1));
        if (placement->fs & SWP_SIZE)
            RememberPlacement(hwnd, placement);
        break;
    }
    case WM_MINMAXFRAME:
        RememberPlacement(hwnd, static_cast<const SWP*>(PVOIDFROMMP(mp1)));
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            WinDismissDlg(hwnd, 1);
            return MRFROMSHORT(0);
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return MRFROMSHORT(0);
        case IDC_VIEW_COPY:
            CopySelection(hwnd);
            return MRFROMSHORT(0);
        case IDC_VIEW_NEXT:
            ViewNext(hwnd);
            return MRFROMSHORT(0);
        }
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
