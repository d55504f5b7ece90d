// The View output window's text: filling it, its title, its size, and the Copy button that follows its selection.
#include "view.h"

#include "cmd.h"
#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "list.h"

#include <string>

namespace {

const char ModuleView[] = "view";
// The extractor's "-c" prints seven header lines before the member's bytes.
constexpr int LastHeaderLine = 6;

PFNWP PreviousTextProc;

}  // namespace

// One insertion of the whole text: it shows exactly what inserting line after line would,
// and the last command's output may be a listing of a hundred thousand members.
void FillViewText(HWND dialog)
{
    std::string text;
    int number = 0;
    for (OutputLines.Cursor = OutputLines.Head; OutputLines.Cursor != nullptr;
         OutputLines.Cursor = OutputLines.Cursor->Next, ++number) {
        if (number > LastHeaderLine || !LimitOutput) {
            text += ReadableText(OutputLines.Cursor->Text);
            text += '\n';
        }
    }
    WinSendDlgItemMsg(dialog, IDC_VIEW_TEXT, MLM_INSERT, MPFROMP(text.c_str()), MPVOID);
}

void AdvanceViewCursor(HWND dialog)
{
    if (EntryList.Cursor != nullptr) {
        do
            EntryList.Cursor = EntryList.Cursor->Next;
        while (EntryList.Cursor != nullptr && !EntryList.Cursor->Marked);
    }
    if (!WinEnableWindow(WinWindowFromID(dialog, IDC_VIEW_NEXT), EntryList.Cursor != nullptr))
        ReportPmFailure(ModuleView, __LINE__);
}

// Only a to z: the title is for reading, and other letters keep their own case.
void SetViewTitle(HWND dialog)
{
    if (!CopyText(MessageBuffer, PathBufferSize, FileIdBuffer))
        MessageBuffer[0] = '\0';
    for (char* letter = MessageBuffer; *letter != '\0'; ++letter)
        if (*letter >= 'a' && *letter <= 'z')
            *letter = static_cast<char>(*letter - 'a' + 'A');
    if (!WinSetWindowText(dialog, MessageBuffer))
        ReportPmFailure(ModuleView, __LINE__);
}

// The text keeps its lower-left corner: its left margin also on the right, that margin below
// the title bar at the top, and the button row below it.
void SizeViewText(HWND dialog, const SWP* swp)
{
    SWP text = {};
    if (!WinQueryWindowPos(WinWindowFromID(dialog, IDC_VIEW_TEXT), &text))
        ReportPmFailure(ModuleView, __LINE__);
    LONG titleBar = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    text.cx = static_cast<SHORT>(swp->cx - 2 * text.x);
    text.cy = static_cast<SHORT>(swp->cy - titleBar - text.x - text.y);
    text.fs = SWP_SIZE;
    if (!WinSetMultWindowPos(AnchorBlock, &text, 1))
        ReportPmFailure(ModuleView, __LINE__);
}

// Keeps the text control's own procedure, so that the selection is looked at after the
// control has acted on the mouse or the key.
void SubclassViewText(HWND dialog)
{
    PFNWP previous = WinSubclassWindow(WinWindowFromID(dialog, IDC_VIEW_TEXT), ViewTextProc);
    if (previous == nullptr)
        ReportPmFailure(ModuleView, __LINE__);
    else
        PreviousTextProc = previous;
}

MRESULT ViewTextProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    MRESULT answer = PreviousTextProc != nullptr ? PreviousTextProc(hwnd, msg, mp1, mp2)
                                                 : WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON2DOWN:
    case WM_CHAR:
        UpdateCopyButton(hwnd);
        break;
    }
    return answer;
}

// The Copy button of the text's own window: a View window opened from an Error dialog over
// another one has a button of its own, and each keeps working after the other has closed.
void UpdateCopyButton(HWND text)
{
    MRESULT selection = WinSendMsg(text, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINMAXSEL), MPVOID);
    HWND copy = WinWindowFromID(WinQueryWindow(text, QW_PARENT), IDC_VIEW_COPY);
    if (!WinEnableWindow(copy, SHORT1FROMMR(selection) != SHORT2FROMMR(selection)))
        ReportPmFailure(ModuleView, __LINE__);
}
