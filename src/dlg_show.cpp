// Showing one of the program's own dialogs, owned by a given window.
#include "dlgs.h"

#include "diag.h"
#include "pmwin.h"

namespace {
const char ModuleDlg[] = "dlg";
}

USHORT ShowProgramDialog(HWND owner, PFNWP procedure, USHORT id, PVOID create)
{
    USHORT result = WinDlgBox(HWND_DESKTOP, owner, procedure, NULLHANDLE, id, create);
    if (result != DID_ERROR)
        return result;
    ReportPmFailure(ModuleDlg, __LINE__);
    return 0;
}

USHORT ShowProgramDialogAccepted(HWND owner, PFNWP procedure, USHORT id, PVOID create)
{
    return ShowProgramDialog(owner, procedure, id, create) == DID_OK ? 1 : 0;
}
