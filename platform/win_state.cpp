// Window text, enable and show states, focus and activation.
#include "win_internal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cstring>

namespace pm {
namespace {

// Fallbacks for when Qt reports no focus widget or active window; each is checked again before it
// is returned.
HWND trackedFocus = 0;
HWND trackedActive = 0;

QString qtext(const std::string& s) { return QString::fromUtf8(s.c_str()); }

// The frame record, the Qt window title and the title-bar child all get the text, so each reports
// the same title.
void setFrameTitle(Window* frame, const std::string& text)
{
    frame->text = text;
    if (frame->widget) frame->widget->setWindowTitle(qtext(text));
    if (Window* t = peek(frame->titlebar)) t->text = text;
}

}  // namespace

void setControlText(Window* w)
{
    QWidget* widget = w->widget;
    switch (w->kind) {
    case Kind::Frame: setFrameTitle(w, w->text); break;
    case Kind::TitleBar:
        // Setting a title bar's text sets its parent frame's title.
        if (Window* f = peek(w->parent)) setFrameTitle(f, w->text);
        break;
    case Kind::Button: static_cast<QAbstractButton*>(widget)->setText(pmText(w->text)); break;
    case Kind::Static:
        if (auto* box = qobject_cast<QGroupBox*>(widget)) box->setTitle(qtext(w->text));
        else if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(qtext(w->text).remove('~'));
        break;
    case Kind::Entry: setEntryText(w, qtext(w->text)); break;
    case Kind::Mle: {
        QString t = qtext(w->text);
        // "\r\n" is replaced before '\r' so that it stays one break.
        t.replace("\r\n", "\n").replace('\r', '\n');
        static_cast<QPlainTextEdit*>(widget)->setPlainText(t);
        break;
    }
    default: break;
    }
}

std::string controlText(Window* w)
{
    // Entry fields and MLEs are read from the widget, since typing does not update w->text; an
    // MLE's breaks come back as "\n".
    if (w->kind == Kind::Entry && w->widget) return static_cast<QLineEdit*>(w->widget.data())->text().toUtf8().toStdString();
    if (w->kind == Kind::Mle && w->widget) return static_cast<QPlainTextEdit*>(w->widget.data())->toPlainText().toUtf8().toStdString();
    return w->text;
}

}  // namespace pm

using namespace pm;

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // A null text clears the stored text.
    w->text = pszText ? pszText : "";
    setControlText(w);
    return TRUE;
}

SHORT WinQueryWindowText(HWND hwnd, SHORT cchBufferMax, PCH pchBuffer)
{
    Window* w = find(hwnd);
    if (!w || !pchBuffer || cchBufferMax <= 0) return 0;
    std::string t = controlText(w);
    // A buffer of 5 holding "Hello!" gets "Hell" plus a zero, and 4 is returned.
    size_t n = std::min(t.size(), (size_t)cchBufferMax - 1);
    std::memcpy(pchBuffer, t.data(), n);
    pchBuffer[n] = 0;
    return (SHORT)n;
}

SHORT WinQueryWindowTextLength(HWND hwnd)
{
    Window* w = find(hwnd);
    // Capped at 0x7FFF so that the length fits in a SHORT.
    return w ? (SHORT)std::min<size_t>(controlText(w).size(), 0x7FFF) : 0;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    w->style = fEnable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
    if (w->widget) w->widget->setEnabled(fEnable != FALSE);
    // Sent after the style bit and the widget are updated, so the procedure sees the new state.
    WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable), 0);
    return TRUE;
}

// A window inside a disabled frame (one that owns an open dialog) takes no input either.
BOOL WinIsWindowEnabled(HWND hwnd)
{
    Window* w = find(hwnd);
    // Walks up through the parents; any one disabled by style or by its enabled flag makes the
    // window disabled.
    for (; w; w = peek(w->parent))
        if ((w->style & WS_DISABLED) || !w->enabled) return FALSE;
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // The style bit is kept even without a widget, since WinIsWindowVisible reads it then.
    w->style = fShow ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
    // A dialog shown without its own loop (a modeless one) stays above its owner too.
    if (fShow && w->isDialog && w->parent == HWND_DESKTOP) keepAboveOwner(w);
    if (w->widget) w->widget->setVisible(fShow != FALSE);
    return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // With a widget, Qt's visibility counts, which is false when an ancestor is hidden.
    return (w->widget ? w->widget->isVisible() : (w->style & WS_VISIBLE) != 0) ? TRUE : FALSE;
}

BOOL WinSetFocus(HWND, HWND hwndFocus)
{
    // A zero or desktop handle clears the focus.
    if (hwndFocus == 0 || hwndFocus == HWND_DESKTOP) {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        trackedFocus = 0;
        return TRUE;
    }
    Window* w = find(hwndFocus);
    // A window with no widget fails with an error code; an unknown handle just returns FALSE.
    if (!w || !w->widget) return w ? fail(PMERR_INVALID_PARAMETER, "WinSetFocus: this window cannot take the focus") : FALSE;
    HWND frame = frameOf(hwndFocus);
    // The containing frame is activated first so the focus lands in the active window.
    if (frame && frame != WinQueryActiveWindow(HWND_DESKTOP)) WinSetActiveWindow(HWND_DESKTOP, frame);
    w->widget->setFocus(Qt::OtherFocusReason);
    trackedFocus = hwndFocus;
    return TRUE;
}

HWND WinQueryFocus(HWND)
{
    // Qt's focus widget wins; the tracked handle is used only when Qt has none.
    if (HWND h = hwndOfWidget(QApplication::focusWidget())) return h;
    return isLive(trackedFocus) ? trackedFocus : 0;
}

BOOL WinSetActiveWindow(HWND, HWND hwnd)
{
    HWND frame = frameOf(hwnd);
    Window* w = frame ? find(frame) : (find(hwnd), nullptr);
    // Without a frame with a widget the call returns FALSE.
    if (!w || !w->widget) return FALSE;
    if (QGuiApplication::platformName() != "offscreen") w->widget->raise();   // it only warns there
    w->widget->activateWindow();
    trackedActive = frame;
    return TRUE;
}

HWND WinQueryActiveWindow(HWND)
{
    // Qt's active top-level is reported as its frame.
    if (QWidget* a = QApplication::activeWindow())
        if (HWND h = hwndOfWidget(a)) return frameOf(h);
    Window* w = peek(trackedActive);
    // The tracked frame is reported only while it is still visible.
    return w && w->widget && w->widget->isVisible() ? trackedActive : 0;
}
