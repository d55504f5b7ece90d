// Accelerator translation at dispatch and the help hook that F1 and Help buttons call.
#include "win_internal.h"
#include "pm_hooks.h"

#include <QChar>

namespace pm {
namespace {

PMHELPHOOK helpHook = nullptr;

bool sameCharacter(USHORT a, USHORT b)
{
    return QChar(a).toLower() == QChar(b).toLower();
}

bool matches(const ACCEL& a, USHORT fs, USHORT ch, USHORT vk)
{
    if (((a.fs & AF_CONTROL) != 0) != ((fs & KC_CTRL) != 0)) return false;
    if (((a.fs & AF_ALT) != 0) != ((fs & KC_ALT) != 0)) return false;
    if (a.fs & AF_VIRTUALKEY) {
        if (((a.fs & AF_SHIFT) != 0) != ((fs & KC_SHIFT) != 0)) return false;
        return (fs & KC_VIRTUALKEY) && vk == a.key;
    }
    if (a.fs & AF_CHAR) {
        if ((a.fs & AF_SHIFT) && !(fs & KC_SHIFT)) return false;
        return ch && sameCharacter(ch, a.key);
    }
    return false;
}

// A command whose menu item is disabled does not fire: the menu is asked to bring its states
// up to date first, exactly as when it is opened.
bool refusedByMenu(Window* frame, USHORT cmd)
{
    if (!frame->menu) return false;
    bool found = false;
    menuItemDisabled(frame->menu, cmd, &found);
    if (!found) return false;
    WinSendMsg(frame->hwnd, WM_INITMENU, MPFROMSHORT(cmd), MPFROMHWND(frame->menu));
    bool disabled = menuItemDisabled(frame->menu, cmd, &found);
    WinSendMsg(frame->hwnd, WM_MENUEND, MPFROMSHORT(cmd), MPFROMHWND(frame->menu));
    return disabled;
}

}  // namespace

bool translateAccel(HWND hwndFrame, USHORT fs, USHORT ch, USHORT vk)
{
    Window* frame = peek(hwndFrame);
    if (!frame || !frame->accel || !frame->accel->accels) return false;
    for (USHORT i = 0; i < frame->accel->count; ++i) {
        const ACCEL& a = frame->accel->accels[i];
        if (!matches(a, fs, ch, vk)) continue;
        if (refusedByMenu(frame, a.cmd)) return true;
        USHORT msg = (a.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND : (a.fs & AF_HELP) ? WM_HELP : WM_COMMAND;
        WinSendMsg(hwndFrame, msg, MPFROMSHORT(a.cmd), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
    }
    return false;
}

bool helpHookSet() { return helpHook != nullptr; }

void callHelpHook(HWND active, USHORT id)
{
    if (helpHook) helpHook(active, id);
}

}  // namespace pm

void PmSetHelpHook(PMHELPHOOK hook) { pm::helpHook = hook; }

QWidget* PmWidgetFromHwnd(HWND hwnd)
{
    pm::Window* w = pm::peek(hwnd);
    return w ? w->widget.data() : nullptr;
}
