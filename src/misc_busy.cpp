// The busy input filter that the main loop and the command runner's wait loop share.
#include "winstate.h"

#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "pmwin.h"
#include "progress.h"

namespace {

// While the progress window is up it counts as part of the main window: a click beeps or
// brings both back to the front, and the keyboard goes to the progress window, where Esc works.
void ClickWhileBusy(const BusyFilterLines& where)
{
    HWND active = WinQueryActiveWindow(HWND_DESKTOP);
    HWND progress = ProgressWindow();
    if (active == FrameWindow || (progress != NULLHANDLE && active == progress))
        WinAlarm(HWND_DESKTOP, WA_NOTE);
    else if (!WinSetActiveWindow(HWND_DESKTOP, FrameWindow))
        ReportPmFailure(where.module, where.activateLine);
    if (progress != NULLHANDLE && active != progress)
        WinSetActiveWindow(HWND_DESKTOP, progress);
}

BOOL RefusedWhileBusy(USHORT msg)
{
    return msg == WM_MOUSEMOVE || msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK
           || msg == WM_CHAR || msg == WM_FILEDROPQUERY;
}

// The progress window is the one exception to the busy state: its Stop button and Esc (and
// its Help) must work while the command runs, so its input is dispatched as usual, under the
// ordinary pointer since it is ready to be clicked.
BOOL LetThroughToProgress(QMSG* message, const BusyFilterLines& where)
{
    if (!RefusedWhileBusy(message->msg) || !ForProgressWindow(message->hwnd))
        return FALSE;
    if (message->msg == WM_MOUSEMOVE && !WinSetPointer(HWND_DESKTOP, ArrowPointer))
        ReportPmFailure(where.module, where.pointerLine);
    WinDispatchMsg(AnchorBlock, message);
    return TRUE;
}

}  // namespace

// Windows keep painting and timers run; mouse movement shows the wait pointer, a click only
// beeps or brings the main window back, keys and drop queries are lost - everywhere but in
// the progress window.
void ApplyBusyFilter(QMSG* message, const BusyFilterLines& where)
{
    if (LetThroughToProgress(message, where))
        return;
    switch (message->msg) {
    case WM_MOUSEMOVE:
        if (!WinSetPointer(HWND_DESKTOP, WaitPointer))
            ReportPmFailure(where.module, where.pointerLine);
        break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        ClickWhileBusy(where);
        break;
    case WM_CHAR:
    case WM_FILEDROPQUERY:
        break;
    default:
        WinDispatchMsg(AnchorBlock, message);
        break;
    }
}
