// Radio buttons and the entry field by which the action dialogs choose their members.
#include "dlg_choice.h"

#include "diag.h"
#include "globals.h"
#include "pmwin.h"
#include "win.h"

namespace {

constexpr USHORT FieldLimit = PathBufferSize;

void Enable(HWND dialog, USHORT id, BOOL enable, const char* module, USHORT line)
{
    if (!WinEnableWindow(WinWindowFromID(dialog, id), enable))
        ReportPmFailure(module, line);
}

}  // namespace

USHORT IsChecked(HWND dialog, USHORT id)
{
    // Any nonzero check state, such as 2, counts as 1.
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID)) ? 1 : 0;
}

BOOL InitMemberChoice(HWND dialog, const MemberChoice& choice, const char* module)
{
    if (!WinSendDlgItemMsg(dialog, choice.Field, EM_SETTEXTLIMIT, MPFROMSHORT(FieldLimit), MPVOID))
        ReportPmFailure(module, __LINE__);
    // Here the typed button stays unchecked and "Selected files" stays enabled, so the user may
    // still switch to typing.
    if (AnySelected()) {
        WinSendDlgItemMsg(dialog, choice.Selected, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
        Enable(dialog, choice.Field, FALSE, module, __LINE__);
        return TRUE;
    }
    WinSendDlgItemMsg(dialog, choice.Typed, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    Enable(dialog, choice.Selected, FALSE, module, __LINE__);
    Enable(dialog, choice.Field, TRUE, module, __LINE__);
    // The field is filled from MessageBuffer, so SelectedEntryPath must run before the text is
    // set.
    SelectedEntryPath();
    if (!WinSetDlgItemText(dialog, choice.Field, MessageBuffer))
        ReportPmFailure(module, __LINE__);
    return FALSE;
}

void FollowMemberChoice(HWND dialog, const MemberChoice& choice, const char* module)
{
    // Called on each button notification, so the field follows the typed button in either
    // direction.
    Enable(dialog, choice.Field, IsChecked(dialog, choice.Typed), module, __LINE__);
}
