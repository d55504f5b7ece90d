// What a help instance shows: panels, the index and errors, through its help window.
#include "help_internal.h"
#include "help_window.h"
#include "pmwin.h"

#include <QCoreApplication>

namespace {

HelpWindow& Window(HelpInstanceData& inst)
{
    if (!inst.window) {
        HelpInstanceData* self = &inst;
        inst.window = std::make_unique<HelpWindow>(inst.library, QString::fromUtf8(inst.title.c_str()),
                                                   inst.showPanelIds,
                                                   [self] { HelpKeysHelp(*self, NULLHANDLE); });
    }
    return *inst.window;
}

}  // namespace

HelpInstanceData::HelpInstanceData() = default;

HelpInstanceData::~HelpInstanceData()
{
    // After the application object is gone a widget can no longer be deleted safely; the
    // process is ending then anyway.
    if (!QCoreApplication::instance())
        (void)window.release();
}

void HelpNotifyError(HWND hwndNotify, ULONG code)
{
    if (hwndNotify)
        WinSendMsg(hwndNotify, HM_ERROR, MPFROMLONG(code), MPVOID);
}

ULONG HelpShowPanel(HelpInstanceData& inst, unsigned panelId, HWND hwndNotify)
{
    // A missing panel still opens the window, saying so, so that F1 is never silently ignored.
    Window(inst).ShowPanel(panelId);
    if (inst.library.Find(panelId))
        return 0;
    HelpNotifyError(hwndNotify, HMERR_PANEL_NOT_FOUND);
    return HMERR_PANEL_NOT_FOUND;
}

ULONG HelpShowIndex(HelpInstanceData& inst)
{
    Window(inst).ShowIndex();
    return 0;
}

void HelpDismiss(HelpInstanceData& inst)
{
    if (inst.window)
        inst.window->hide();
}
