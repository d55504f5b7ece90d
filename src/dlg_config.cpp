// The Configuration dialog: where Extract puts files, and the four switches of the Options menu.
#include "dlgs.h"

#include "diag.h"
#include "dlg_choice.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "pmwin.h"

namespace {

const char ModuleDlg[] = "dlg";
const char NoDirectory[] = "No directory specified for Extract to";
const char DirectoryTooLong[] = "Directory name too long (at most 269 characters)";
constexpr USHORT FieldLimit = PathBufferSize;
constexpr USHORT NotifySelected = 1;
constexpr USHORT NotifyDoubleClicked = 2;

// The switches that go straight into the record; a change of "Lowercase file names" also re-lists.
struct SwitchRow {
    USHORT Id;
    USHORT OptionsRecord::*Field;
};
constexpr SwitchRow Switches[] = {
    {IDC_CONFIG_AUTO_OPEN, &OptionsRecord::AutoOpenDialog},
    {IDC_CONFIG_LOWERCASE, &OptionsRecord::LowercaseNames},
    {IDC_CONFIG_LOG, &OptionsRecord::LogCommands},
    {IDC_CONFIG_CHANGE_DIR, &OptionsRecord::ChangeDirOnDrop},
};

void EnableDirectoryField(HWND hwnd)
{
    BOOL specified = IsChecked(hwnd, IDC_CONFIG_SPECIFIED);
    if (!WinEnableWindow(WinWindowFromID(hwnd, IDC_CONFIG_EXTRACT_TO), specified))
        ReportPmFailure(ModuleDlg, __LINE__);
}

void InitConfig(HWND hwnd)
{
    CenterDialog(hwnd);
    if (!WinSendDlgItemMsg(hwnd, IDC_CONFIG_EXTRACT_TO, EM_SETTEXTLIMIT, MPFROMSHORT(FieldLimit),
                           MPVOID))
        ReportPmFailure(ModuleDlg, __LINE__);
    USHORT mode = Options.ExtractToSpecified ? IDC_CONFIG_SPECIFIED : IDC_CONFIG_CURRENT;
    WinSendDlgItemMsg(hwnd, mode, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    if (!WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, mode)))
        ReportPmFailure(ModuleDlg, __LINE__);
    EnableDirectoryField(hwnd);
    if (Options.ExtractToSpecified && !WinSetDlgItemText(hwnd, IDC_CONFIG_EXTRACT_TO, ExtractTo))
        ReportPmFailure(ModuleDlg, __LINE__);
    for (const SwitchRow& row : Switches)
        WinSendDlgItemMsg(hwnd, row.Id, BM_SETCHECK, MPFROMSHORT(Options.*row.Field), MPVOID);
}

// An empty directory would leave Extract with no target at all, and a cut one would name
// another directory: both are refused and the dialog stays open.
BOOL RefuseDirectory(HWND hwnd, const char* text)
{
    ShowMessage(text, hwnd, MB_OK | MB_ICONEXCLAMATION);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_CONFIG_EXTRACT_TO));
    return FALSE;
}

BOOL ReadExtractTo(HWND hwnd)
{
    SHORT length = WinQueryWindowTextLength(WinWindowFromID(hwnd, IDC_CONFIG_EXTRACT_TO));
    if (length <= 0)
        return RefuseDirectory(hwnd, NoDirectory);
    if (length >= PathBufferSize)
        return RefuseDirectory(hwnd, DirectoryTooLong);
    WinQueryDlgItemText(hwnd, IDC_CONFIG_EXTRACT_TO, PathBufferSize, ExtractTo);
    return TRUE;
}

void AcceptConfig(HWND hwnd)
{
    if (IsChecked(hwnd, IDC_CONFIG_SPECIFIED)) {
        if (!ReadExtractTo(hwnd))
            return;
        Options.ExtractToSpecified = 1;
    } else {
        Options.ExtractToSpecified = 0;
    }
    USHORT lowercase = Options.LowercaseNames;
    for (const SwitchRow& row : Switches)
        Options.*row.Field = IsChecked(hwnd, row.Id);
    // The dialog goes first, so that the new listing is not run behind a dialog that waits.
    WinDismissDlg(hwnd, 1);
    if (Options.LowercaseNames != lowercase)
        RefreshListing();
}

}  // namespace

MRESULT CONFIGDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        InitConfig(hwnd);
        return MRFROMSHORT(TRUE);
    case WM_CONTROL:
        if (SHORT2FROMMP(mp1) == NotifySelected || SHORT2FROMMP(mp1) == NotifyDoubleClicked)
            EnableDirectoryField(hwnd);
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            AcceptConfig(hwnd);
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

void ShowConfigDialog()
{
    ShowProgramDialog(ClientWindow, CONFIGDLGPROC, IDD_CONFIG);
}
