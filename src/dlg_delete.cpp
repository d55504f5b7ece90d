// The Delete dialog and the delete command: the selected members or those a typed text names.
#include "dlgs.h"

#include "action.h"
#include "cmd.h"
#include "diag.h"
#include "dlg_choice.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "pmwin.h"
#include "progress.h"
#include "validate.h"

namespace {

const char ModuleDlg[] = "dlg";
constexpr USHORT NotifySelected = 1;
constexpr USHORT NotifyDoubleClicked = 2;

constexpr MemberChoice DeleteChoice = {IDC_DELETE_SELECTED, IDC_DELETE_FILES, IDC_DELETE_SPEC};

// The selected members, for the progress of their deletion; a typed specification may match
// any number.
ULONG DeleteTotal;

void InitDelete(HWND hwnd)
{
    CenterDialog(hwnd);
    USHORT focus = InitMemberChoice(hwnd, DeleteChoice, ModuleDlg) ? DeleteChoice.Selected
                                                                     : DeleteChoice.Field;
    if (!WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, focus)))
        ReportPmFailure(ModuleDlg, __LINE__);
}

// CommandLine already holds the program, the switch and the ZIP file; only what names the
// members is added here, and nothing at all when the whole would not fit.
BOOL AppendMembers(const char* members, BOOL listFile)
{
    char line[PathBufferSize];
    CopyText(line, PathBufferSize, CommandLine);
    BOOL fits = listFile ? AppendText(line, PathBufferSize, "@")
                               && AppendCommandName(line, PathBufferSize, members)
                         : AppendText(line, PathBufferSize, members);
    return fits && CopyText(CommandLine, PathBufferSize, line);
}

void AcceptDelete(HWND hwnd)
{
    BOOL listFile = IsChecked(hwnd, IDC_DELETE_SELECTED);
    DeleteTotal = listFile ? CountListedMembers(TRUE, TRUE) : 0;
    if (listFile) {
        if (!WriteListFile(hwnd))
            return;
    } else if (!ValidateFileSpec(hwnd, IDC_DELETE_SPEC)) {
        return;
    }
    if (!AppendMembers(listFile ? ListFileName : FileIdBuffer, listFile)) {
        DeleteListFile();
        ReportCommandTooLong(hwnd);
        return;
    }
    WinDismissDlg(hwnd, 1);
}

// The start of the command, before the dialog: the program, the switch and the ZIP file.
BOOL StartDeleteCommand()
{
    char line[PathBufferSize] = "";
    BOOL fits = AppendCommandName(line, PathBufferSize, PkzipProgram)
                && AppendText(line, PathBufferSize, " -d ")
                && AppendCommandName(line, PathBufferSize, ZipFileName)
                && AppendText(line, PathBufferSize, " ");
    if (!fits) {
        ReportCommandTooLong(ClientWindow);
        return FALSE;
    }
    return CopyText(CommandLine, PathBufferSize, line);
}

}  // namespace

MRESULT DELETEDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        InitDelete(hwnd);
        return MRFROMSHORT(TRUE);
    case WM_CONTROL:
        if (SHORT2FROMMP(mp1) == NotifySelected || SHORT2FROMMP(mp1) == NotifyDoubleClicked)
            FollowMemberChoice(hwnd, DeleteChoice, ModuleDlg);
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            AcceptDelete(hwnd);
            return MRFROMSHORT(0);
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return MRFROMSHORT(0);
        }
        break;
    case WM_CLOSE:
        WinDismissDlg(hwnd, 0);
        return MRFROMSHORT(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void DeleteMembers()
{
    if (!StartDeleteCommand())
        return;
    if (!ShowProgramDialogAccepted(ClientWindow, DELETEDLGPROC, IDD_DELETE))
        return;
    if (!ListingStillCurrent()) {
        DeleteListFile();
        return;
    }
    ExpectProgress(ProgressDeleting, DeleteTotal);
    RunPkzipCommand();
    DeleteListFile();
    RefreshListing();
}
