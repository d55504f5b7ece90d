// The application event filter: Qt input on our windows becomes queue messages (WM_CHAR, WM_BUTTON*...).
#include "win_internal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace pm {
namespace {

struct KeyMap {
    int qt;
    USHORT vk;
};

// Keys missing from the table get virtual key 0, so their WM_CHAR carries no KC_VIRTUALKEY.
constexpr KeyMap virtualKeys[] = {
    {Qt::Key_Backspace, VK_BACKSPACE}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_BACKTAB},
    {Qt::Key_Return, VK_NEWLINE}, {Qt::Key_Enter, VK_ENTER}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CTRL}, {Qt::Key_Alt, VK_ALT}, {Qt::Key_AltGr, VK_ALTGRAF},
    {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_CapsLock, VK_CAPSLOCK}, {Qt::Key_Escape, VK_ESC},
    {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PAGEUP}, {Qt::Key_PageDown, VK_PAGEDOWN},
    {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Print, VK_PRINTSCRN},
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE}, {Qt::Key_ScrollLock, VK_SCRLLOCK},
    {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_SysReq, VK_SYSRQ},
    {Qt::Key_F1, VK_F1}, {Qt::Key_F2, VK_F2}, {Qt::Key_F3, VK_F3}, {Qt::Key_F4, VK_F4},
    {Qt::Key_F5, VK_F5}, {Qt::Key_F6, VK_F6}, {Qt::Key_F7, VK_F7}, {Qt::Key_F8, VK_F8},
    {Qt::Key_F9, VK_F9}, {Qt::Key_F10, VK_F10}, {Qt::Key_F11, VK_F11}, {Qt::Key_F12, VK_F12},
};

USHORT virtualKey(int key)
{
    for (const KeyMap& k : virtualKeys)
        if (k.qt == key) return k.vk;
    return 0;
}

// Only Shift, Ctrl and Alt are passed on; other modifiers are dropped.
USHORT modifierFlags(Qt::KeyboardModifiers m)
{
    USHORT fs = 0;
    if (m & Qt::ShiftModifier) fs |= KC_SHIFT;
    if (m & Qt::ControlModifier) fs |= KC_CTRL;
    if (m & Qt::AltModifier) fs |= KC_ALT;
    return fs;
}

// The character of a key: what it types, or for Ctrl/Alt chords the key's own character,
// so that Ctrl+A arrives as 'a' with KC_CTRL (accelerator tables name characters).
USHORT keyCharacter(const QKeyEvent* k)
{
    int key = k->key();
    bool chord = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Only printable ASCII key codes are used. Qt reports letters as capitals, so Shift decides
    // the case: Ctrl+A gives 'a' and Ctrl+Shift+A gives 'A'.
    if (chord && key >= 0x20 && key < 0x7F) {
        QChar c((char16_t)key);
        return (k->modifiers() & Qt::ShiftModifier) ? c.toUpper().unicode() : c.toLower().unicode();
    }
    QString t = k->text();
    // Control characters and DEL give no character.
    if (!t.isEmpty() && t[0].unicode() >= 0x20 && t[0].unicode() != 0x7F) return t[0].unicode();
    return 0;
}

void postKey(HWND hwnd, QKeyEvent* k, QWidget* target)
{
    USHORT vk = virtualKey(k->key());
    USHORT ch = keyCharacter(k);
    USHORT fs = modifierFlags(k->modifiers()) | KC_SCANCODE;
    if (ch) fs |= KC_CHAR;
    if (vk) fs |= KC_VIRTUALKEY;
    if (k->type() == QEvent::KeyRelease) fs |= KC_KEYUP;
    if (k->isAutoRepeat()) fs |= KC_PREVDOWN;
    UCHAR scan = (UCHAR)(k->nativeScanCode() & 0xFF);
    // Packs the flags in the low 16 bits, a repeat count of 1 in bits 16 to 23 and the scan code's
    // low byte in bits 24 to 31.
    MPARAM mp1 = (MPARAM)(std::uintptr_t)((ULONG)fs | (1u << 16) | ((ULONG)scan << 24));
    postInput(hwnd, WM_CHAR, mp1, MPFROM2SHORT(ch, vk), k->clone(), target);
}

USHORT mouseMessage(QEvent::Type t, Qt::MouseButton b)
{
    // Up and double-click are found as the down message plus 1 and plus 2. For example, a left
    // double click gives WM_BUTTON1DOWN + 2.
    int base = b == Qt::LeftButton ? WM_BUTTON1DOWN : b == Qt::RightButton ? WM_BUTTON2DOWN
             : b == Qt::MiddleButton ? WM_BUTTON3DOWN : 0;
    if (t == QEvent::MouseMove) return WM_MOUSEMOVE;
    // Other buttons give 0, so postMouse returns false and Qt keeps the event.
    if (!base) return 0;
    if (t == QEvent::MouseButtonPress) return (USHORT)base;
    if (t == QEvent::MouseButtonRelease) return (USHORT)(base + 1);
    return (USHORT)(base + 2);
}

bool postMouse(HWND hwnd, QMouseEvent* m, QWidget* target)
{
    USHORT msg = mouseMessage(m->type(), m->button());
    Window* w = peek(hwnd);
    if (!msg || !w || !w->widget) return false;
    QPoint p = target->mapTo(w->widget.data(), m->position().toPoint());
    // y is flipped inside the window's own widget, so the bottom row is 0. In a widget 200 high,
    // Qt's top row 0 becomes 199.
    SHORT x = (SHORT)p.x(), y = (SHORT)(w->widget->height() - 1 - p.y());
    // dropPendingPress is given the matching down message, which is msg - 2.
    if (m->type() == QEvent::MouseButtonDblClick) dropPendingPress(hwnd, (USHORT)(msg - 2));
    postInput(hwnd, msg, MPFROM2SHORT(x, y), MPFROM2SHORT(0, modifierFlags(m->modifiers())), m->clone(), target);
    return true;
}

void notifyFocus(HWND hwnd, bool gained)
{
    Window* w = peek(hwnd);
    if (!w) return;
    WinSendMsg(hwnd, WM_SETFOCUS, 0, MPFROMSHORT(gained ? TRUE : FALSE));
    USHORT code = 0;
    // Only entry fields, multi-line entries and list boxes also tell their owner through
    // WM_CONTROL.
    if (w->kind == Kind::Entry) code = gained ? EN_SETFOCUS : EN_KILLFOCUS;
    if (w->kind == Kind::Mle) code = gained ? MLN_SETFOCUS : MLN_KILLFOCUS;
    if (w->kind == Kind::ListBox) code = gained ? LN_SETFOCUS : LN_KILLFOCUS;
    if (code && w->owner) WinSendMsg(w->owner, WM_CONTROL, MPFROM2SHORT(w->id, code), MPFROMHWND(hwnd));
}

bool closeRequested(HWND hwnd, QEvent* e)
{
    Window* w = peek(hwnd);
    if (!w || w->parent != HWND_DESKTOP || w->kind != Kind::Frame) return false;
    // Qt's close is refused and SC_CLOSE is posted instead, so the window closes only if the
    // program's WM_CLOSE handling closes it.
    e->ignore();
    WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    return true;
}

bool menuHelpKey(QObject* o, QEvent* e)
{
    auto* menu = qobject_cast<QMenu*>(o);
    if (!menu || e->type() != QEvent::KeyPress || !helpHookSet()) return false;
    if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1) return false;
    USHORT id = menuHelpId(menu);
    // The active window is read before the popups close, so help gets the window that owned the
    // menu.
    HWND active = WinQueryActiveWindow(HWND_DESKTOP);
    // Help ends the menu, as a choice would: a pull-down left open keeps the keyboard, and
    // the window it belongs to would take no key once the user came back from help.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    endMenuKeyboardMode(QApplication::focusWidget());
    callHelpHook(active, id);
    return true;
}

class InputFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override;
};

bool InputFilter::eventFilter(QObject* o, QEvent* e)
{
    // While input is being replayed, every event reaches Qt untouched.
    if (replayingInput() || !o->isWidgetType()) return false;
    if (menuHelpKey(o, e)) return true;
    auto* widget = static_cast<QWidget*>(o);
    HWND hwnd = hwndOfWidget(widget);
    // Widgets with no window handle are left to Qt.
    if (!hwnd) return false;
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Keys are the program's: no Qt shortcut may act before the queue has seen them.
        e->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Key events are always taken; Qt sees them only through the queue.
        postKey(hwnd, static_cast<QKeyEvent*>(e), widget);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return postMouse(hwnd, static_cast<QMouseEvent*>(e), widget);
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Focus and resize count only on the window's own widget, not on inner widgets that map to
        // the same handle.
        if (peek(hwnd) && peek(hwnd)->widget == widget) notifyFocus(hwnd, e->type() == QEvent::FocusIn);
        return false;
    case QEvent::Resize:
        if (peek(hwnd) && peek(hwnd)->widget == widget) onWidgetResized(hwnd);
        return false;
    case QEvent::WindowStateChange:
        if (widget->isWindow()) onWindowStateChanged(hwnd);
        return false;
    case QEvent::Close:
        return widget->isWindow() && closeRequested(hwnd, e);
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return handleDragEvent(hwnd, e);
    default:
        return false;
    }
}

}  // namespace

void installInputFilter()
{
    // A second call does nothing. The filter is never deleted and lasts as long as the
    // application.
    static InputFilter* filter = nullptr;
    if (filter) return;
    filter = new InputFilter;
    qApp->installEventFilter(filter);
}

}  // namespace pm
