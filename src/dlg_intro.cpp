// The Introduction dialog of the first start, which points to VESKA.TXT and the online help.
#include "dlgs.h"

#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "pmwin.h"

namespace {
// The module name that failure reports from this file carry.
const char ModuleDlg[] = "dlg";
}

// Three lines separated by carriage returns, with two blanks after "now.".
const char IntroText[] =
    "VESKA\r\rIf you have not read the introductory information in the file VESKA.TXT, please "
    "read it now.  Alternately, press F1 or click on the Help button to access the \"Quick "
    "Start\" section in the online help.";

// The caller passes its own __LINE__, so a failure report names the dialog that asked for the text
// rather than a line in here.
void InsertFieldText(HWND hwnd, USHORT id, const char* text, USHORT line)
{
    ULONG inserted = LONGFROMMR(WinSendDlgItemMsg(hwnd, id, MLM_INSERT,
                                                   MPFROMP(const_cast<char*>(text)), MPVOID));
    // Zero characters inserted is expected for an empty text; only a non-empty text that yields
    // zero counts as a failure.
    if (inserted == 0 && text[0] != '\0')
        ReportPmFailure(ModuleDlg, line);
}

MRESULT INTRODLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        CenterDialog(hwnd);
        InsertFieldText(hwnd, IDC_INTRO_TEXT, IntroText, __LINE__);
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            WinDismissDlg(hwnd, 1);
            return MRFROMSHORT(0);
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return MRFROMSHORT(0);
        }
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

USHORT ShowIntroDialog()
{
    // Only a dismissal with 1 (OK) gives 1; Cancel, the 0 that ShowProgramDialog returns after a
    // failed dialog, and any other value give 0.
    return ShowProgramDialog(ClientWindow, INTRODLGPROC, IDD_INTRO) == 1 ? 1 : 0;
}
