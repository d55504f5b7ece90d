// The View command: its selection dialog (800), the view marks and the first member to view.
#include "view.h"

#include "action.h"
#include "diag.h"
#include "dlg.h"
#include "dlg_choice.h"
#include "dlgs.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "validate.h"

USHORT ViewChoice;

namespace {

const char ModuleView[] = "view";
constexpr USHORT NotifyClicked = 1;   // a button clicked; an entry field's focus gained
constexpr USHORT NotifyDouble = 2;    // a button double-clicked; an entry field's focus lost
constexpr MemberChoice ViewMembers = {IDC_VIEW_SELECTED, IDC_VIEW_FILE, IDC_VIEW_NAME};

void FocusItem(HWND dialog, USHORT id, USHORT line)
{
    if (!WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, id)))
        ReportPmFailure(ModuleView, line);
}

void InitViewSelection(HWND dialog)
{
    CenterDialog(dialog);
    if (InitMemberChoice(dialog, ViewMembers, ModuleView))
        FocusItem(dialog, IDC_VIEW_SELECTED, __LINE__);
    else
        FocusItem(dialog, IDC_VIEW_NAME, __LINE__);
}

// A typed member is read, refused when it holds a wildcard or is no valid path (the message
// has been shown and the focus is back in the field), and otherwise left in FileIdBuffer.
BOOL AcceptTypedMember(HWND dialog)
{
    return QueryFileId(dialog, IDC_VIEW_NAME) && !CheckNoWildcards(dialog, IDC_VIEW_NAME)
           && ValidateFileSpec(dialog, IDC_VIEW_NAME);
}

void AcceptViewChoice(HWND dialog)
{
    if (IsChecked(dialog, IDC_VIEW_SELECTED)) {
        ViewChoice = ViewChoiceSelected;
    } else if (IsChecked(dialog, IDC_VIEW_FILE)) {
        if (!AcceptTypedMember(dialog))
            return;
        ViewChoice = ViewChoiceTyped;
    } else {
        ReportInternalError(ModuleView, __LINE__);
    }
    WinDismissDlg(dialog, DID_OK);
}

ArchiveEntry* FirstMarkedEntry()
{
    ArchiveEntry* entry = EntryList.Head;
    while (entry != nullptr && !entry->Marked)
        entry = entry->Next;
    return entry;
}

// The selected members are viewed in listing order, whatever order they were selected in:
// the first now, the others with View Next.
void ViewSelectedMembers()
{
    ClearEntryMarks();
    MarkSelectedEntries();
    EntryList.Cursor = FirstMarkedEntry();
    if (EntryList.Cursor == nullptr) {
        ReportInternalError(ModuleView, __LINE__);
        return;
    }
    CopyViewPath(EntryList.Cursor);
    RunView();
}

// A typed member is viewed alone: no cursor and no marks leave View Next nothing to show.
void ViewTypedMember()
{
    EntryList.Cursor = nullptr;
    ClearEntryMarks();
    RunView();
}

}  // namespace

void ViewCommand()
{
    if (!ShowProgramDialogAccepted(ClientWindow, VDLGPROC, IDD_VIEW_SELECTION) || !ListingStillCurrent())
        return;
    switch (ViewChoice) {
    case ViewChoiceTyped:
        ViewTypedMember();
        break;
    case ViewChoiceSelected:
        ViewSelectedMembers();
        break;
    }
}

MRESULT VDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        InitViewSelection(hwnd);
        return MRFROMSHORT(TRUE);
    case WM_CONTROL:
        if (SHORT2FROMMP(mp1) == NotifyClicked || SHORT2FROMMP(mp1) == NotifyDouble)
            FollowMemberChoice(hwnd, ViewMembers, ModuleView);
        return MRFROMSHORT(0);
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            AcceptViewChoice(hwnd);
            return MRFROMSHORT(0);
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return MRFROMSHORT(0);
        }
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void ClearEntryMarks()
{
    for (ArchiveEntry* entry = EntryList.Head; entry != nullptr; entry = entry->Next)
        entry->Marked = 0;
}

void CopyViewPath(const ArchiveEntry* entry)
{
    if (!CopyText(FileIdBuffer, PathBufferSize, entry->Path))
        FileIdBuffer[0] = '\0';
}
