// The busy input filter that the main loop and the command runner's wait loop share.
#include "winstate.h"

#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "pmwin.h"

namespace {

void ClickWhileBusy(const BusyFilterLines& where)
{
    if (WinQueryActiveWindow(HWND_DESKTOP) == FrameWindow)
        WinAlarm(HWND_DESKTOP, WA_NOTE);
    else if (!WinSetActiveWindow(HWND_DESKTOP, FrameWindow))
        ReportPmFailure(where.module, where.activateLine);
}

}  // namespace

// Windows keep painting and timers run; mouse movement shows the wait pointer, a click only
// beeps or brings the main window back, keys and drop queries are lost.
void ApplyBusyFilter(QMSG* message, const BusyFilterLines& where)
{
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
