// PM coordinates over Qt geometry: window rectangles, SWP placement, point mapping, WM_SIZE.
#include "win_internal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

// A top-level window's PM rectangle is its Qt client area plus the title bar above it (the
// title bar itself is drawn by the desktop's window manager), so the usual layout rule
// "height minus title bar" holds. Children keep their distance from the parent's lower edge.

namespace pm {
namespace {

QRect screenRect()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

bool isTopLevel(const Window* w) { return w->parent == HWND_DESKTOP; }

// Set across WinSetWindowPos so that onWidgetResized does not report, as a user resize, a size
// change that the program itself asked for.
bool positioning = false;   // inside WinSetWindowPos: size changes are ours, not the user's

}  // namespace

LONG screenHeight() { return screenRect().height(); }

// Top-level windows measure against the screen. Children use the parent widget's height, or its
// stored cy when it has no widget. An unknown parent gives 0.
LONG parentHeight(const Window* w)
{
    if (isTopLevel(w)) return screenHeight();
    Window* p = peek(w->parent);
    if (!p) return 0;
    return p->widget ? p->widget->height() : p->cy;
}

void applyGeometry(Window* w)
{
    if (!w->widget) return;
    LONG cx = w->cx < 0 ? 0 : w->cx;
    if (isTopLevel(w)) {
        LONG contentH = w->cy - w->titleHeight;
        if (contentH < 0) contentH = 0;
        // PM y counts up from the screen bottom and includes the title bar. Example: screen 768, y
        // 100, cy 400, title 20 gives a content height of 380 at Qt y 288. The content ends at
        // 668, and 768 - 668 gives back y 100.
        LONG qtY = screenHeight() - (w->y + w->cy) + w->titleHeight;
        // A maximized or minimized window keeps its stored rectangle; it is not pushed to Qt until
        // the state ends.
        if (w->widget->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return;
        // A dialog without a sizing border keeps the size its program gives it: the user
        // cannot drag it larger, and the desktop offers no maximize for it.
        if (w->isDialog && !(w->frameFlags & FCF_SIZEBORDER)) w->widget->setFixedSize((int)cx, (int)contentH);
        w->widget->setGeometry((int)w->x, (int)qtY, (int)cx, (int)contentH);
        return;
    }
    LONG cy = w->cy < 0 ? 0 : w->cy;
    // Children measure from the parent's bottom edge. A child at y 10 with cy 50 in a parent 300
    // high gets Qt y 240.
    LONG qtY = parentHeight(w) - (w->y + w->cy);
    w->widget->setGeometry((int)w->x, (int)qtY, (int)cx, (int)cy);
}

// The inverse of applyGeometry. It returns true only when the size changed, so a move alone sends
// no WM_SIZE.
bool syncFromQt(Window* w)
{
    if (!w->widget) return false;
    QRect g = w->widget->geometry();
    LONG ocx = w->cx, ocy = w->cy;
    w->x = g.x();
    w->cx = g.width();
    if (isTopLevel(w)) {
        w->cy = g.height() + w->titleHeight;
        w->y = screenHeight() - (g.y() + g.height());
    } else {
        w->cy = g.height();
        w->y = parentHeight(w) - (g.y() + g.height());
    }
    return ocx != w->cx || ocy != w->cy;
}

void sendSize(HWND hwnd, LONG oldCx, LONG oldCy, LONG cx, LONG cy)
{
    WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(oldCx, oldCy), MPFROM2SHORT(cx, cy));
}

void relayoutChildren(Window* parent)
{
    // Standard frames place their menu, title bar and client through layoutFrame. Other windows
    // reapply each child's stored rectangle, so a child keeps its distance from the bottom edge
    // when the parent's height changes.
    if (parent->kind == Kind::Frame && !parent->isDialog) {
        layoutFrame(parent);
        return;
    }
    for (HWND h : parent->children)
        if (Window* c = peek(h)) applyGeometry(c);
}

void layoutFrame(Window* frame)
{
    if (!frame->widget) return;
    LONG width = frame->widget->width(), contentH = frame->widget->height();
    LONG menuH = 0;
    // The menu sits at the top of the content area at its preferred height. With content 380 high
    // and a 22-pixel menu, the menu's y is 358 and the client is 358 high.
    if (Window* m = peek(frame->menu); m && m->widget) {
        menuH = m->widget->sizeHint().height();
        m->x = 0, m->y = contentH - menuH, m->cx = width, m->cy = menuH;
        applyGeometry(m);
    }
    // Only the title bar's record is set. Its y equals the content height, which places it above
    // the content, as the rectangle rule needs.
    if (Window* t = peek(frame->titlebar)) t->x = 0, t->y = contentH, t->cx = width, t->cy = frame->titleHeight;
    if (Window* c = peek(frame->client)) {
        LONG ocx = c->cx, ocy = c->cy;
        c->x = 0, c->y = 0, c->cx = width, c->cy = contentH - menuH;
        applyGeometry(c);
        // The client hears WM_SIZE only when its size really changed.
        if (ocx != c->cx || ocy != c->cy) sendSize(c->hwnd, ocx, ocy, c->cx, c->cy);
    }
}

HWND frameOf(HWND hwnd)
{
    // Walks up the parents to the first window owned by the desktop or the object window. A broken
    // chain gives 0.
    for (Window* w = peek(hwnd); w; w = peek(w->parent))
        if (w->parent == HWND_DESKTOP || w->parent == HWND_OBJECT) return w->hwnd;
    return 0;
}

void fillSwp(const Window* w, SWP* swp)
{
    swp->fs = 0;
    if (w->widget && w->widget->isWindow()) {
        if (w->widget->windowState() & Qt::WindowMinimized) swp->fs |= SWP_MINIMIZE;
        if (w->widget->windowState() & Qt::WindowMaximized) swp->fs |= SWP_MAXIMIZE;
    }
    swp->cy = (SHORT)w->cy;
    swp->cx = (SHORT)w->cx;
    swp->y = (SHORT)w->y;
    swp->x = (SHORT)w->x;
    // The record always says HWND_TOP, whatever the real stacking order is.
    swp->hwndInsertBehind = HWND_TOP;
    swp->hwnd = w->hwnd;
}

void onWidgetResized(HWND hwnd)
{
    Window* w = peek(hwnd);
    if (!w) return;
    if (isTopLevel(w)) {
        LONG ocx = w->cx, ocy = w->cy;
        bool sized = syncFromQt(w);
        // placementUnconfirmed forces one WM_ADJUSTWINDOWPOS after a maximize or restore even when
        // the size did not change.
        if ((sized || w->placementUnconfirmed) && !positioning) {
            // The window manager resized it (the user, or a maximize): tell the window.
            w->placementUnconfirmed = false;
            SWP swp;
            fillSwp(w, &swp);
            swp.fs |= SWP_SIZE | SWP_MOVE;
            WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), 0);
        }
        // peek is checked again after each send, because the window's procedure may have destroyed
        // it.
        if (sized && peek(hwnd)) sendSize(hwnd, ocx, ocy, w->cx, w->cy);
    }
    if (peek(hwnd)) relayoutChildren(w);
}

void onWindowStateChanged(HWND hwnd)
{
    Window* w = peek(hwnd);
    if (!w || w->kind != Kind::Frame) return;
    // stateEcho swallows the one state change that changeState caused, since that change already
    // sent WM_MINMAXFRAME. Changes made by the user or the window manager are reported.
    if (w->stateEcho) {
        w->stateEcho = false;
        return;
    }
    syncFromQt(w);
    SWP swp;
    fillSwp(w, &swp);
    // A window that is neither minimized nor maximized is reported as restored.
    if (!(swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE))) swp.fs |= SWP_RESTORE;
    WinSendMsg(hwnd, WM_MINMAXFRAME, MPFROMP(&swp), 0);
}

}  // namespace pm

using namespace pm;

namespace {

void maximizedRect(Window* w, SWP* swp)
{
    QScreen* s = QGuiApplication::primaryScreen();
    // The available geometry leaves out the desktop's panels. Its y is flipped to count from the
    // screen bottom, as PM coordinates do.
    QRect a = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    swp->x = (SHORT)a.x();
    swp->cx = (SHORT)a.width();
    swp->cy = (SHORT)a.height();
    swp->y = (SHORT)(screenHeight() - (a.y() + a.height()));
    (void)w;
}

// Minimize, maximize and restore: the window hears of it first (WM_MINMAXFRAME), then Qt acts.
void changeState(Window* w, SWP* swp)
{
    if (!w->widget || !isTopLevel(w)) return;
    // Only the three state bits are kept; the move and size bits were handled by the caller.
    USHORT state = swp->fs & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
    SWP next;
    fillSwp(w, &next);
    next.fs = state;
    if (state & SWP_MAXIMIZE) maximizedRect(w, &next);
    HWND hwnd = w->hwnd;
    if (w->kind == Kind::Frame) WinSendMsg(hwnd, WM_MINMAXFRAME, MPFROMP(&next), 0);
    // The WM_MINMAXFRAME handler may have destroyed the window.
    if (!peek(hwnd)) return;
    if (state & (SWP_MAXIMIZE | SWP_RESTORE)) w->placementUnconfirmed = true;
    // A hidden window stays hidden unless SWP_SHOW was asked for.
    bool show = w->widget->isVisible() || (swp->fs & SWP_SHOW);
    Qt::WindowStates target = (state & SWP_MINIMIZE) ? Qt::WindowMinimized
                            : (state & SWP_MAXIMIZE) ? Qt::WindowMaximized : Qt::WindowNoState;
    // The echo flag is set only when the state really changes. Otherwise no notice would come to
    // clear it, and it would swallow the user's next change.
    if (w->widget->windowState() != target) w->stateEcho = true;
    w->widget->setWindowState(target);
    if (show) w->widget->show();
}

bool moveAndSize(Window* w, const SWP& swp)
{
    LONG ocx = w->cx, ocy = w->cy;
    if (swp.fs & SWP_MOVE) w->x = swp.x, w->y = swp.y;
    if (swp.fs & SWP_SIZE) w->cx = swp.cx, w->cy = swp.cy;
    applyGeometry(w);
    // True only for a size change, matching syncFromQt.
    return ocx != w->cx || ocy != w->cy;
}

void zOrder(Window* w, HWND behind)
{
    if (!w->widget) return;
    // Only the stacking changes: the order of the children stays the creation (Tab) order.
    if (behind == HWND_BOTTOM) w->widget->lower();
    else if (!w->widget->isWindow() || QGuiApplication::platformName() != "offscreen") w->widget->raise();
}

}  // namespace

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, USHORT fs)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    SWP swp{fs, (SHORT)cy, (SHORT)cx, (SHORT)y, (SHORT)x, hwndInsertBehind, hwnd};
    // The window may rewrite the record it gets by pointer before anything is applied, unless
    // SWP_NOADJUST is set.
    if ((fs & (SWP_SIZE | SWP_MOVE)) && !(fs & SWP_NOADJUST)) {
        WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), 0);
        if (!(w = peek(hwnd))) return FALSE;
    }
    // The previous value is kept so that a nested call from a message handler does not clear the
    // outer call's flag.
    bool was = positioning;
    positioning = true;
    LONG ocx = w->cx, ocy = w->cy;
    bool sized = (swp.fs & (SWP_SIZE | SWP_MOVE)) && moveAndSize(w, swp);
    if (swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) changeState(w, &swp);
    if ((w = peek(hwnd)) && w->widget) {
        if (swp.fs & SWP_SHOW) w->style |= WS_VISIBLE, w->widget->show();
        if (swp.fs & SWP_HIDE) w->style &= ~WS_VISIBLE, w->widget->hide();
        if (swp.fs & SWP_ZORDER) zOrder(w, swp.hwndInsertBehind);
        if (swp.fs & SWP_ACTIVATE) WinSetActiveWindow(HWND_DESKTOP, hwnd);
        // Top-level sizes are read back from Qt, which may have limited them, before WM_SIZE is
        // decided. A child's WM_SIZE follows moveAndSize's result.
        if (isTopLevel(w)) syncFromQt(w);
        else if (sized) sendSize(hwnd, ocx, ocy, w->cx, w->cy);
        if (isTopLevel(w) && (ocx != w->cx || ocy != w->cy)) sendSize(hwnd, ocx, ocy, w->cx, w->cy);
        if (peek(hwnd)) relayoutChildren(w);
    }
    positioning = was;
    return TRUE;
}

BOOL WinSetMultWindowPos(HAB, PSWP pswp, USHORT cswp)
{
    if (!pswp) return fail(PMERR_INVALID_PARAMETER, "WinSetMultWindowPos: no placement records");
    BOOL ok = TRUE;
    // Each record is applied in order. A failing record does not stop the rest, but the result
    // becomes FALSE. A count of zero returns TRUE.
    for (USHORT i = 0; i < cswp; ++i) {
        const SWP& s = pswp[i];
        if (!WinSetWindowPos(s.hwnd, s.hwndInsertBehind, s.x, s.y, s.cx, s.cy, s.fs)) ok = FALSE;
    }
    return ok;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    Window* w = find(hwnd);
    if (!w || !pswp) return FALSE;
    if (isTopLevel(w)) syncFromQt(w);
    fillSwp(w, pswp);
    return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl)
{
    if (hwnd == HWND_DESKTOP && prcl) {
        *prcl = RECTL{0, 0, screenRect().width(), screenRect().height()};
        return TRUE;
    }
    Window* w = find(hwnd);
    if (!w || !prcl) return FALSE;
    if (isTopLevel(w)) syncFromQt(w);
    *prcl = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

namespace {

// Sums x and y up the parent chain. Each window is placed relative to its parent's lower left
// corner, so the sum is the screen position. It fails for the object window and for broken chains.
bool origin(HWND hwnd, POINTL* o)
{
    *o = POINTL{0, 0};
    if (hwnd == HWND_DESKTOP) return true;
    for (Window* w = find(hwnd); w; w = peek(w->parent)) {
        if (isTopLevel(w)) syncFromQt(w);
        o->x += w->x;
        o->y += w->y;
        if (w->parent == HWND_DESKTOP) return true;
        if (w->parent == HWND_OBJECT) return false;
    }
    return false;
}

}  // namespace

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL pptl, LONG cptl)
{
    POINTL from, to;
    if (!pptl || !origin(hwndFrom, &from) || !origin(hwndTo, &to))
        return fail(PMERR_INVALID_HWND, "WinMapWindowPoints: a window is not valid or not on the desktop");
    for (LONG i = 0; i < cptl; ++i) {
        // Example: origins (100,50) and (10,10) map the point (5,5) to (95,45).
        pptl[i].x += from.x - to.x;
        pptl[i].y += from.y - to.y;
    }
    return TRUE;
}
