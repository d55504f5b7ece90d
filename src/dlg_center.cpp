// Placing every dialog over the main window, kept on the screen.
#include "dlg.h"

#include "diag.h"
#include "globals.h"
#include "pmwin.h"

namespace {
const char ModuleDlg[] = "dlg";
}

POINTL CenteredPoint(const RECTL& client, LONG dialogWidth, LONG dialogHeight)
{
    // The client rectangle comes from WinQueryWindowRect, so its origin is 0,0 and half of each
    // leftover gives the centre; a 640 by 480 client and a 200 by 100 dialog give 220,190, and a
    // dialog larger than the client gives negative values.
    return POINTL{(client.xRight - dialogWidth) / 2, (client.yTop - dialogHeight) / 2};
}

void KeepOnScreen(POINTL& point, LONG dialogHeight, LONG screenHeight)
{
    if (point.x < 0)
        point.x = 0;
    // Top is clamped before bottom, so a dialog taller than the screen keeps its bottom at 0:
    // screen 480, height 500 gives -20, then 0.
    if (point.y > screenHeight - dialogHeight)
        point.y = screenHeight - dialogHeight;
    if (point.y < 0)
        point.y = 0;
}

void CenterDialog(HWND dialog)
{
    LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    RECTL client = {};
    RECTL box = {};
    if (!WinQueryWindowRect(ClientWindow, &client))
        ReportPmFailure(ModuleDlg, __LINE__);
    if (!WinQueryWindowRect(dialog, &box))
        ReportPmFailure(ModuleDlg, __LINE__);
    SHORT width = static_cast<SHORT>(box.xRight - box.xLeft);
    SHORT height = static_cast<SHORT>(box.yTop - box.yBottom);
    POINTL point = CenteredPoint(client, width, height);
    // Clamping is against the screen, so the point must be in desktop coordinates first.
    if (!WinMapWindowPoints(ClientWindow, HWND_DESKTOP, &point, 1))
        ReportPmFailure(ModuleDlg, __LINE__);
    KeepOnScreen(point, height, screenHeight);
    if (!WinSetWindowPos(dialog, HWND_TOP, point.x, point.y, 0, 0, SWP_MOVE))
        ReportPmFailure(ModuleDlg, __LINE__);
}
