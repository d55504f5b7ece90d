// The Error dialog, which explains a failed archiver run, and the file-open dialog's help.
#include "dlg.h"

#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "pmhelp.h"
#include "pmwin.h"
#include "view.h"
#include "winstate.h"

#include <cstring>

namespace {

const char ModuleDlg[] = "dlg";
// The dismissal value that ShowErrorDialog turns into ShowLastOutput; OK, Cancel and closing the
// window all dismiss with 0, so they never match it.
constexpr USHORT ViewOutputChosen = 1;

void InsertErrorText(HWND dialog, const char* text)
{
    // MLM_INSERT answers the number of characters it inserted.
    ULONG inserted = LONGFROMMR(
        WinSendDlgItemMsg(dialog, IDC_ERROR_TEXT, MLM_INSERT, MPFROMP(const_cast<char*>(text)),
                          MPVOID));
    // An empty text inserts nothing and is not a failure, so only a non-empty text that went in as
    // zero characters is reported.
    if (inserted == 0 && text[0] != '\0')
        ReportPmFailure(ModuleDlg, __LINE__);
}

}  // namespace

MRESULT ERRORDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        CenterDialog(hwnd);
        // At WM_INITDLG, mp2 carries the creation data that ShowErrorDialog passed to WinDlgBox,
        // which is the error text.
        InsertErrorText(hwnd, static_cast<const char*>(PVOIDFROMMP(mp2)));
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return MRFROMSHORT(0);
        case IDC_ERROR_VIEW_OUTPUT:
            WinDismissDlg(hwnd, ViewOutputChosen);
            return MRFROMSHORT(0);
        }
        break;
    case WM_CLOSE:
        WinDismissDlg(hwnd, 0);
        return MRFROMSHORT(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void ShowErrorDialog(const char* text)
{
    Trace(text);
    ClearBusy();
    // WinDlgBox stays modal until WinDismissDlg and returns the value given there, 0 or
    // ViewOutputChosen.
    USHORT result = WinDlgBox(HWND_DESKTOP, ClientWindow, ERRORDLGPROC, NULLHANDLE, IDD_ERROR,
                              const_cast<char*>(text));
    if (result == ViewOutputChosen)
        ShowLastOutput();
}

void FileDialogHelp(HWND window)
{
    // Any window other than the two listed below gets the main extended panel.
    USHORT panel = PANEL_MAIN_EXTENDED;
    switch (WinQueryWindowUShort(window, QWS_ID)) {
    case IDW_FILEDLG_FIRST:
        panel = PANEL_FILE_MENU;
        break;
    case IDW_FILEDLG_THIRD:
        panel = PANEL_FILE_OPEN;
        break;
    }
    // HM_DISPLAY_HELP answers zero on success, so a non-null reply is reported.
    if (WinSendMsg(HelpInstance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID))
        != nullptr)
        ReportPmFailure(ModuleDlg, __LINE__);
}
