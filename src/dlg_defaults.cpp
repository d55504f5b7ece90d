// The Defaults dialog: store the current settings, or go back to the distribution defaults.
#include "dlgs.h"

#include "globals.h"
#include "ids.h"
#include "options.h"
#include "pmwin.h"

// Not centred and nothing preselected: the dialog opens where its template puts it, and OK
// with neither button selected restores the defaults.
MRESULT DEFAULTSDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_COMMAND) {
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            if (SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_DEFAULTS_SAVE, BM_QUERYCHECK, MPVOID, MPVOID)))
                SaveOptions();
            else
                RestoreDefaultOptions();
            WinDismissDlg(hwnd, 1);
            return MRFROMSHORT(0);
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return MRFROMSHORT(0);
        }
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void ShowDefaultsDialog()
{
    ShowProgramDialog(ClientWindow, DEFAULTSDLGPROC, IDD_DEFAULTS);
}
