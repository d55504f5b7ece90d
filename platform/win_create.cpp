// Creating and destroying windows: WinCreateWindow, WinDestroyWindow, the default window procedure.
#include "win_internal.h"

#include <QAbstractScrollArea>
#include <QApplication>

namespace pm {
namespace {

// A client window: a plain widget whose procedure receives the messages; it draws nothing.
class ClientWidget : public QWidget {
public:
    // Filled background, drops accepted, and no keyboard focus of its own.
    explicit ClientWidget(QWidget* parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        setAcceptDrops(true);
        setFocusPolicy(Qt::NoFocus);
    }
};

void track(QWidget* widget)
{
    // With tracking on, moves without a pressed button are reported too; a scroll area receives
    // its mouse events on its viewport, which needs its own tracking.
    widget->setMouseTracking(true);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) area->viewport()->setMouseTracking(true);
}

QWidget* parentWidgetOf(HWND parent)
{
    // Null when the parent has no Window record, so the widget is created with no Qt parent.
    Window* p = peek(parent);
    return p ? p->widget.data() : nullptr;
}

QWidget* makeWidget(Window* w, HWND parent)
{
    QWidget* pw = parentWidgetOf(parent);
    switch (w->kind) {
    // These kinds get no widget here.
    case Kind::Object:
    case Kind::TitleBar:
    case Kind::Menu:
        return nullptr;
    case Kind::Client:
        return new ClientWidget(pw);
    case Kind::Frame:
        return nullptr;   // frames make their own widget (win_frame.cpp)
    default:
        return makeControlWidget(w, pw);
    }
}

}  // namespace

QWidget* makeControlWidget(Window* w, QWidget* parent)
{
    switch (w->kind) {
    case Kind::Button: return makeButton(w, parent);
    case Kind::Static: return makeStatic(w, parent);
    case Kind::Entry: return makeEntry(w, parent);
    case Kind::Mle: return makeMle(w, parent);
    case Kind::ListBox: return makeListBox(w, parent);
    case Kind::Progress: return makeProgress(w, parent);
    // Any other kind gets no widget.
    default: return nullptr;
    }
}

HWND createWindow(HWND parent, PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                  HWND owner, HWND, USHORT id, PVOID ctlData)
{
    // An unknown or null class fails with PMERR_INVALID_CLASS; a parent that is neither the
    // desktop, the object window nor a live window returns 0.
    const ClassInfo* ci = cls ? findClass(cls) : nullptr;
    if (!ci) return fail(PMERR_INVALID_CLASS, "WinCreateWindow: the window class is not registered"), 0;
    if (parent != HWND_DESKTOP && parent != HWND_OBJECT && !find(parent)) return 0;
    auto* w = new Window;
    // A client class created under HWND_OBJECT becomes an object window, which gets no widget.
    w->kind = (parent == HWND_OBJECT && ci->kind == Kind::Client) ? Kind::Object : ci->kind;
    w->cls = cls;
    w->proc = ci->proc;
    w->id = id;
    w->style = style;
    w->parent = parent;
    w->owner = owner;
    w->text = text ? text : "";
    // The window words are sized by the class's cbData and set to zero.
    w->words.assign(ci->cbData, 0);
    w->x = x, w->y = y, w->cx = cx, w->cy = cy;
    HWND hwnd = allocate(w);
    // Children are kept in creation order; dialog tab order and radio groups rely on this order.
    if (Window* p = peek(parent)) p->children.push_back(hwnd);
    if (QWidget* widget = makeWidget(w, parent)) {
        bindWidget(w, widget);
        track(widget);
        applyGeometry(w);
        // Enabled and visible states come from the WS_DISABLED and WS_VISIBLE style bits.
        widget->setEnabled(!(style & WS_DISABLED));
        widget->setVisible((style & WS_VISIBLE) != 0);
    }
    // A nonzero reply to WM_CREATE refuses creation: the half-made window is destroyed and 0
    // returned.
    if (WinSendMsg(hwnd, WM_CREATE, MPFROMP(ctlData), 0)) {
        WinDestroyWindow(hwnd);
        fail(PMERR_INVALID_PARAMETER, "WinCreateWindow: the window procedure refused WM_CREATE");
        return 0;
    }
    // On success the last error is cleared, so one left by an earlier call is not reported for
    // this one.
    PmClearLastError();
    return hwnd;
}

}  // namespace pm

using namespace pm;

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, USHORT id,
                     PVOID pCtlData, PVOID)
{
    // Windows can be created only from the main thread; other threads get PMERR_NOT_MAIN_THREAD.
    if (!onMainThread()) return fail(PMERR_NOT_MAIN_THREAD, "WinCreateWindow: windows belong to the main thread"), 0;
    return createWindow(hwndParent, pszClass, pszName, flStyle, x, y, cx, cy, hwndOwner,
                        hwndInsertBehind, id, pCtlData);
}

BOOL WinDestroyWindow(HWND hwnd)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // WM_DESTROY is sent while the window and its children are still whole; the procedure may
    // destroy the window itself, hence the checks after it.
    WinSendMsg(hwnd, WM_DESTROY, 0, 0);
    if (!(w = peek(hwnd))) return TRUE;
    // A copy, because each child's destruction removes it from this window's children list.
    std::vector<HWND> children = w->children;
    for (HWND c : children) WinDestroyWindow(c);
    if (!(w = peek(hwnd))) return TRUE;
    // Only after the children are gone is the window unlinked from its parent and its handle
    // released.
    if (Window* p = peek(w->parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
    // The QPointer goes null if Qt has already deleted the widget, for example with its Qt parent.
    QPointer<QWidget> widget = w->widget;
    release(hwnd);
    if (widget) {
        widget->hide();
        // deleteLater lets a destroy issued from within one of the widget's own event handlers
        // return before the widget is deleted.
        widget->deleteLater();
    }
    return TRUE;
}

namespace {

bool isControl(const Window* w)
{
    // Controls pass unhandled keys to their owner; other windows pass them to their parent.
    return w->kind == Kind::Button || w->kind == Kind::Static || w->kind == Kind::Entry ||
           w->kind == Kind::Mle || w->kind == Kind::ListBox || w->kind == Kind::Menu;
}

// Tab moves between the dialog's controls, so the key never reaches Qt's own focus chain;
// only a multi-line field that takes tabs as text keeps it.
bool keepsKeyFromQt(const Window* w, MPARAM mp2)
{
    // The virtual key code is the second short of mp2.
    USHORT vk = SHORT2FROMMP(mp2);
    bool arrow = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
    // Arrow keys kept from Qt on buttons move within the group, not along Qt's own focus chain.
    if (arrow) return w->kind == Kind::Button;   // arrows move within the group, not along Qt's chain
    if (vk != VK_TAB && vk != VK_BACKTAB) return false;
    // Tab and back-tab are kept from Qt except in a multi-line field without MLS_IGNORETAB, which
    // types them as text.
    return !(w->kind == Kind::Mle && !(w->style & MLS_IGNORETAB));
}

MRESULT defaultChar(Window* w, MPARAM mp1, MPARAM mp2)
{
    bool accepted = false;
    // The key is first replayed to the widget; if Qt accepts it, the message counts as handled.
    if (!keepsKeyFromQt(w, mp2) && replayCurrentInput(w->hwnd, WM_CHAR, &accepted) && accepted)
        return (MRESULT)TRUE;
    HWND next = isControl(w) ? w->owner : w->parent;
    // Otherwise the key goes up the chain one window at a time until a window handles it or the
    // chain reaches the desktop or object window.
    if (next && next != HWND_DESKTOP && next != HWND_OBJECT && peek(next))
        return WinSendMsg(next, WM_CHAR, mp1, mp2);
    return (MRESULT)FALSE;
}

}  // namespace

MRESULT WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = peek(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_CHAR:
        return defaultChar(w, mp1, mp2);
    case WM_MOUSEMOVE:
    case WM_BUTTON1DOWN: case WM_BUTTON1UP: case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DOWN: case WM_BUTTON2UP: case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DOWN: case WM_BUTTON3UP: case WM_BUTTON3DBLCLK:
        // Mouse messages are replayed to the widget so Qt's own handling still runs.
        replayCurrentInput(hwnd, msg, nullptr);
        return (MRESULT)TRUE;
    case WM_CLOSE:
        // Closing a window that has no handler of its own ends the loop that receives the quit.
        WinPostMsg(hwnd, WM_QUIT, 0, 0);
        return 0;
    case WM_SYSCOMMAND:
        // A client passes system commands up to its parent frame; any other window ignores them.
        if (w->kind == Kind::Client && peek(w->parent)) return WinSendMsg(w->parent, msg, mp1, mp2);
        return 0;
    default:
        return 0;
    }
}
