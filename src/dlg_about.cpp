// The About box: the program's name, version and the archivers it works with.
#include "dlgs.h"

#include "globals.h"
#include "ids.h"
#include "pmwin.h"

MRESULT ABOUTDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        CenterDialog(hwnd);
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
        case DID_CANCEL:
            WinDismissDlg(hwnd, 1);
            return MRFROMSHORT(0);
        }
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void ShowAboutDialog()
{
    ShowProgramDialog(ClientWindow, ABOUTDLGPROC, IDD_ABOUT);
}
