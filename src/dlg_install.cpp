// The Installation dialog and the installation itself: the ZIP association and the desktop entry.
#include "dlgs.h"

#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "pmprf.h"
#include "pmwin.h"

namespace {

const char ModuleDlg[] = "dlg";
const char AssocApp[] = "PM_ASSOC_FILTER";
const char AssocKey[] = "*.ZIP";
// The program's file in ProgramDir; a real path is never re-cased on this host.
const char ProgramName[] = "veska";
const char EntryTitle[] = "VESKA";
const char EntryExists[] =
    "Could not add VESKA to your default program group window\nProbable cause: entry already exists";
const char PathTooLong[] = "Could not install VESKA: the program's path is longer than 269 characters";

}  // namespace

const char InstallText[] =
    "\rAdd VESKA to the first Program Group in the Desktop Manager (usually \"Group - Main\") and "
    "set a File Manager association for *.ZIP files?\r\rPress F1 or click on the Help button for "
    "complete installation information.";

// The entry starts in the user's home directory and shows the program's own icon: the desktop
// decides those, so the record leaves them empty.
void InstallIntoDesktop(HWND owner)
{
    if (!CopyText(MessageBuffer, PathBufferSize, ProgramDir)
        || !AppendText(MessageBuffer, PathBufferSize, ProgramName)) {
        ShowMessage(PathTooLong, owner, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!PrfWriteProfileString(HINI_USERPROFILE, AssocApp, AssocKey, MessageBuffer))
        ReportPmFailure(ModuleDlg, __LINE__);
    PROGDETAILS details = {};
    details.Length = sizeof details;
    details.progt.progc = PROG_PM;
    details.progt.fbVisible = SHE_VISIBLE;
    details.pszTitle = EntryTitle;
    details.pszExecutable = MessageBuffer;
    details.pszParameters = "";
    details.pszStartupDir = "";
    details.pszIcon = "";
    details.pszEnvironment = "";
    if (PrfAddProgram(HINI_USERPROFILE, &details, NULLHANDLE) == NULLHANDLE)
        ShowMessage(EntryExists, owner, MB_OK | MB_ICONEXCLAMATION);
}

MRESULT INSTALLDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        CenterDialog(hwnd);
        InsertFieldText(hwnd, IDC_INSTALL_TEXT, InstallText, __LINE__);
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            InstallIntoDesktop(hwnd);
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

void ShowInstallDialog()
{
    ShowProgramDialog(ClientWindow, INSTALLDLGPROC, IDD_INSTALL);
}
