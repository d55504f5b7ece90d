// Frame windows: WinCreateStdWindow (title bar, menu, accelerators, icon, client), frame keys and commands.
#include "win_internal.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

namespace pm {
namespace {

// A parentless top-level widget that takes no focus itself, so keyboard focus goes to its
// children. Its background is filled so areas no child covers are still painted.
class FrameWidget : public QWidget {
public:
    FrameWidget(bool dialog) : QWidget(nullptr, dialog ? Qt::Dialog : Qt::Window)
    {
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
    }
};

Qt::WindowFlags flagsFor(ULONG fcf, bool dialog)
{
    // CustomizeWindowHint turns off the window manager's default decorations, so only the hints
    // added below for FCF_ bits appear. A frame without FCF_TITLEBAR gets no title hint.
    Qt::WindowFlags f = (dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (fcf & (FCF_TITLEBAR)) f |= Qt::WindowTitleHint;
    if (fcf & FCF_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (fcf & FCF_MINBUTTON) f |= Qt::WindowMinimizeButtonHint;
    if (fcf & FCF_MAXBUTTON) f |= Qt::WindowMaximizeButtonHint;
    return f;
}

// A missing icon resource, or one without xpm data, keeps the default icon and is not an error,
// unlike a missing menu or accelerator table.
void setIcon(Window* frame, HMODULE hmod, USHORT id)
{
    auto* icon = static_cast<const ICONDEF*>(PmFindResource(hmod, RT_POINTER, id));
    if (icon && icon->xpm) frame->widget->setWindowIcon(QIcon(QPixmap(icon->xpm)));
}

// Returns false only when a requested menu or accelerator table is missing; the error is recorded
// through fail before returning.
bool attachResources(Window* w, ULONG fcf, HMODULE hmod, USHORT id)
{
    if (fcf & FCF_MENU) {
        auto* menu = static_cast<const MENUDEF*>(PmFindResource(hmod, RT_MENU, id));
        if (!menu) return fail(PMERR_RESOURCE_NOT_FOUND, "WinCreateStdWindow: the menu resource is missing");
        w->menu = createMenuBar(w, menu);
    }
    if (fcf & FCF_ACCELTABLE) {
        w->accel = static_cast<const ACCELTABLEDEF*>(PmFindResource(hmod, RT_ACCELTABLE, id));
        if (!w->accel) return fail(PMERR_RESOURCE_NOT_FOUND, "WinCreateStdWindow: the accelerator table is missing");
    }
    if (fcf & FCF_ICON) setIcon(w, hmod, id);
    return true;
}

void defaultShellPosition(Window* w)
{
    RECTL screen;
    WinQueryWindowRect(HWND_DESKTOP, &screen);
    // The window takes two thirds of the screen, starting a sixth in from the left and bottom. For
    // example, a 1024x768 screen gives cx 682, cy 512, x 170 and y 128.
    w->cx = screen.xRight * 2 / 3, w->cy = screen.yTop * 2 / 3;
    w->x = screen.xRight / 6, w->y = screen.yTop / 6;
    applyGeometry(w);
}

}  // namespace

LONG titleBarHeight()
{
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

void makeFrameWidget(Window* w, ULONG fcf, bool dialog)
{
    auto* widget = new FrameWidget(dialog);
    widget->setWindowFlags(flagsFor(fcf, dialog));
    widget->setWindowTitle(QString::fromUtf8(w->text.c_str()));
    widget->setMouseTracking(true);
    w->frameFlags = fcf;
    w->isDialog = dialog;
    // A frame without a title bar records height 0, so the geometry code adds nothing above its
    // client area.
    w->titleHeight = (fcf & FCF_TITLEBAR) ? titleBarHeight() : 0;
    // The widget is bound before the title bar is created, because the title bar's owner and
    // parent is this frame's handle.
    bindWidget(w, widget);
    if (fcf & FCF_TITLEBAR)
        w->titlebar = createWindow(w->hwnd, WC_TITLEBAR, w->text.c_str(), WS_VISIBLE, 0, 0, 0, 0,
                                   w->hwnd, HWND_TOP, FID_TITLEBAR, nullptr);
}

// Keys the frame itself answers: Alt+F4 closes, F10 and Alt+letter open the menu bar.
bool frameKeys(HWND frame, USHORT fs, USHORT ch, USHORT vk)
{
    Window* w = peek(frame);
    if (!w || (fs & KC_KEYUP)) return false;
    // Alt+F4 is tested before the menu check, so frames without a menu still close. The close is
    // posted, not sent, so it runs after the key has been handled.
    if ((fs & KC_VIRTUALKEY) && vk == VK_F4 && (fs & KC_ALT)) {
        WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
    }
    if (!w->menu) return false;
    // F10 counts only with no Alt, Ctrl or Shift, and passes an empty QChar instead of a letter.
    if ((fs & KC_VIRTUALKEY) && vk == VK_F10 && !(fs & (KC_ALT | KC_CTRL | KC_SHIFT)))
        return openMenuByMnemonic(w->menu, QChar());
    // Whether the key is used is decided by openMenuByMnemonic's result; a false result lets the
    // key go on.
    if ((fs & KC_ALT) && !(fs & KC_CTRL) && ch) return openMenuByMnemonic(w->menu, QChar(ch));
    return false;
}

bool frameSysCommand(HWND frame, USHORT cmd)
{
    Window* w = peek(frame);
    if (!w) return false;
    switch (cmd) {
    case SC_CLOSE:
        // WM_CLOSE goes to the client when there is one, so the program's client procedure
        // decides; a frame without a client gets it itself.
        WinSendMsg(w->client ? w->client : frame, WM_CLOSE, 0, 0);
        return true;
    case SC_MINIMIZE: return WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    case SC_MAXIMIZE: return WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    case SC_RESTORE: return WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
    default: return false;
    }
}

MRESULT frameProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = peek(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_SYSCOMMAND:
        frameSysCommand(hwnd, SHORT1FROMMP(mp1));
        return 0;
    case WM_CHAR:
        // TRUE tells the sender that the frame used the key.
        if (frameKeys(hwnd, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2))) return (MRESULT)TRUE;
        return 0;
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_MENUEND:
    case WM_MENUSELECT:
    case WM_MINMAXFRAME:
    case WM_HELP:
        // The frame passes commands and menu and state news on to its client.
        return w->client ? WinSendMsg(w->client, msg, mp1, mp2) : 0;
    case WM_CLOSE:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT titleBarProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm

using namespace pm;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG styleClient, HMODULE hmod, USHORT idResources, PHWND phwndClient)
{
    // The trailing 0 makes each early return give a null handle after fail has recorded the error.
    if (!onMainThread()) return fail(PMERR_NOT_MAIN_THREAD, "WinCreateStdWindow: windows belong to the main thread"), 0;
    if (hwndParent != HWND_DESKTOP)
        return fail(PMERR_INVALID_PARAMETER, "WinCreateStdWindow: frames are top-level windows"), 0;
    ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
    auto* w = new Window;
    w->kind = Kind::Frame;
    w->cls = WC_FRAME;
    w->proc = frameProc;
    w->id = idResources;
    // WS_VISIBLE is removed here and applied only at the end, so the frame is never shown before
    // its client and layout exist.
    w->style = flStyle & ~WS_VISIBLE;
    w->parent = HWND_DESKTOP;
    w->text = pszTitle ? pszTitle : "";
    HWND frame = allocate(w);
    makeFrameWidget(w, fcf, false);
    if (!attachResources(w, fcf, hmod, idResources)) {
        // The error is saved before WinDestroyWindow, which may set its own, and restored after
        // it, so the caller sees why the resources failed.
        ULONG id = PmLastErrorId();
        std::string why = PmLastErrorText();
        WinDestroyWindow(frame);
        PmSetLastError(id, why.c_str());
        return 0;
    }
    if (pszClientClass && *pszClientClass) {
        w->client = createWindow(frame, pszClientClass, "", styleClient | WS_VISIBLE, 0, 0, 0, 0,
                                 frame, HWND_TOP, FID_CLIENT, nullptr);
        // When the client cannot be created, the frame is destroyed and the error is whatever
        // createWindow left.
        if (!w->client) {
            WinDestroyWindow(frame);
            return 0;
        }
    }
    // Without a client class this stores 0.
    if (phwndClient) *phwndClient = w->client;
    if (fcf & FCF_SHELLPOSITION) defaultShellPosition(w);
    layoutFrame(w);
    if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
    PmClearLastError();
    return frame;
}
