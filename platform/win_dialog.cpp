// Dialogs: templates in dialog units, the modal loop (owner disabled), WinDefDlgProc, dialog items.
#include "win_internal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWindow>

namespace pm {
namespace {

LONG toPixelsX(SHORT du)
{
    LONG x4, y8;
    dialogUnits(&x4, &y8);
    // Four horizontal dialog units are one average character width: with a 7 pixel average width,
    // 40 units give 70 pixels.
    return (LONG)du * x4 / 4;
}

LONG toPixelsY(SHORT du)
{
    LONG x4, y8;
    dialogUnits(&x4, &y8);
    // Eight vertical units are one line height: with a 16 pixel font height, 20 units give 40
    // pixels.
    return (LONG)du * y8 / 8;
}

bool createItems(HWND dlg, const DLGTEMPLATEDEF* t)
{
    for (USHORT i = 0; i < t->count; ++i) {
        const DLGITEMDEF& d = t->items[i];
        // Items are made in template order with the dialog as both parent and owner, so
        // notifications reach the dialog procedure and tab order follows the template.
        HWND item = createWindow(dlg, d.cls, d.text, d.style, toPixelsX(d.x), toPixelsY(d.y),
                                 toPixelsX(d.cx), toPixelsY(d.cy), dlg, HWND_BOTTOM, d.id, nullptr);
        // The first item that fails stops the building; the caller destroys the half-built dialog.
        if (!item) return false;
    }
    return true;
}

bool canTakeFocus(const Window* c)
{
    // Only enabled, visible buttons, entry fields, multi-line fields and list boxes can take the
    // focus.
    if (!c || (c->style & WS_DISABLED) || !(c->style & WS_VISIBLE) || !c->widget) return false;
    return c->kind == Kind::Button || c->kind == Kind::Entry || c->kind == Kind::Mle || c->kind == Kind::ListBox;
}

bool isRadio(const Window* c)
{
    ULONG p = c->style & BS_PRIMARYSTYLES;
    return c->kind == Kind::Button && (p == BS_RADIOBUTTON || p == BS_AUTORADIOBUTTON);
}

size_t groupStart(const std::vector<HWND>& c, size_t i)
{
    while (i > 0 && !(peek(c[i])->style & WS_GROUP)) --i;
    return i;
}

// Tab lands on the checked radio button of a group rather than on the first one.
HWND checkedInGroup(const std::vector<HWND>& c, size_t i)
{
    size_t first = groupStart(c, i);
    for (size_t j = first; j < c.size(); ++j) {
        if (j > first && (peek(c[j])->style & WS_GROUP)) break;
        Window* r = peek(c[j]);
        if (isRadio(r) && canTakeFocus(r) && SHORT1FROMMR(WinSendMsg(c[j], BM_QUERYCHECK, 0, 0))) return c[j];
    }
    // With no checked focusable radio in the group, the button that was reached is kept.
    return c[i];
}

size_t wrap(size_t at, long offset, size_t n)
{
    // The result always lies in 0 to n-1: at 0 with offset -1 and n 5, the C++ remainder -1
    // becomes 4.
    long j = ((long)at + offset) % (long)n;
    return (size_t)(j < 0 ? j + (long)n : j);
}

HWND nextTabStop(HWND dlg, HWND from, int step)
{
    const auto& c = peek(dlg)->children;
    size_t n = c.size();
    if (n == 0) return 0;
    // Starting from 0 or a window not in the dialog: forward starts at the last child, so the
    // first step wraps to child 0; backward starts at child 0, so the first step reaches the last
    // child.
    size_t at = std::find(c.begin(), c.end(), from) - c.begin();
    bool fromRadio = at < n && isRadio(peek(c[at]));
    size_t fromGroup = at < n ? groupStart(c, at) : n;
    if (at >= n) at = step > 0 ? n - 1 : 0;
    // Tries every other child once in the given direction, then the start itself; 0 if none is a
    // focusable tab stop.
    for (size_t k = 1; k <= n; ++k) {
        size_t i = wrap(at, step * (long)k, n);
        Window* w = peek(c[i]);
        if (!canTakeFocus(w) || !(w->style & WS_TABSTOP)) continue;
        if (fromRadio && isRadio(w) && groupStart(c, i) == fromGroup) continue;   // Tab leaves the group
        return isRadio(w) ? checkedInGroup(c, i) : c[i];
    }
    return 0;
}

HWND nextInGroup(HWND dlg, HWND from, int step)
{
    const auto& c = peek(dlg)->children;
    size_t at = std::find(c.begin(), c.end(), from) - c.begin();
    if (at >= c.size()) return 0;
    // The group runs from its WS_GROUP child to just before the next one.
    size_t first = groupStart(c, at), last = first;
    while (last + 1 < c.size() && !(peek(c[last + 1])->style & WS_GROUP)) ++last;
    size_t span = last - first + 1;
    for (size_t k = 1; k < span; ++k) {
        // Steps wrap within the group: for a group of children 2 to 5 and a start at 5, one step
        // forward gives 2 + wrap(3, 1, 4) = 2.
        size_t i = first + wrap(at - first, step * (long)k, span);
        if (canTakeFocus(peek(c[i]))) return c[i];
    }
    return 0;
}

HWND defaultButton(HWND dlg)
{
    // The first focusable BS_DEFAULT button in child order.
    for (HWND h : peek(dlg)->children) {
        Window* c = peek(h);
        if (c && c->kind == Kind::Button && (c->style & BS_DEFAULT) && canTakeFocus(c)) return h;
    }
    return 0;
}

bool isPushButtonOf(HWND dlg, HWND h)
{
    Window* c = peek(h);
    // Only direct items with the BS_PUSHBUTTON kind count; user buttons and other controls give
    // way to the default button on Enter.
    return c && c->parent == dlg && c->kind == Kind::Button && (c->style & BS_PRIMARYSTYLES) == BS_PUSHBUTTON;
}

void moveFocus(HWND to, bool clickRadios)
{
    if (!to) return;
    WinSetFocus(HWND_DESKTOP, to);
    // Moving onto an automatic radio button by arrow also selects it.
    if (clickRadios && isRadio(peek(to)) && (peek(to)->style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON)
        WinSendMsg(to, BM_CLICK, 0, 0);
}

}  // namespace

// The desktop keeps a dialog above its owner's frame; a dialog owned by a modal one is no
// part of what that one blocks.
void keepAboveOwner(Window* w)
{
    // The owner's frame becomes the transient parent, which keeps the dialog above it.
    Window* of = w->owner ? peek(frameOf(w->owner)) : nullptr;
    if (!of || !of->widget || !w->widget) return;
    // winId creates the native windows, so both windowHandle() calls return a window.
    w->widget->winId();
    of->widget->winId();
    w->widget->windowHandle()->setTransientParent(of->widget->windowHandle());
}

void dialogUnits(LONG* cxUnit4, LONG* cyUnit8)
{
    QFontMetrics m(QApplication::font());
    *cxUnit4 = m.averageCharWidth();
    *cyUnit8 = m.height();
}

void focusFirstTabStop(HWND dlg)
{
    moveFocus(nextTabStop(dlg, 0, 1), false);
}

bool dialogKey(HWND dlg, USHORT fs, USHORT, USHORT vk)
{
    // Key releases, character keys and keys with Ctrl or Alt are left to the frame's key handling.
    if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY) || (fs & (KC_CTRL | KC_ALT))) return false;
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    switch (vk) {
    case VK_NEWLINE:
    case VK_ENTER: {
        // Enter clicks the focused push button if there is one, else the default button; it counts
        // as handled even with no button at all.
        HWND button = isPushButtonOf(dlg, focus) ? focus : defaultButton(dlg);
        if (button) WinSendMsg(button, BM_CLICK, 0, 0);
        return true;
    }
    case VK_ESC:
        // Escape posts the cancel command, which reaches the dialog procedure as if a Cancel
        // button had been pressed.
        WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return true;
    case VK_TAB: moveFocus(nextTabStop(dlg, focus, (fs & KC_SHIFT) ? -1 : 1), false); return true;
    case VK_BACKTAB: moveFocus(nextTabStop(dlg, focus, -1), false); return true;
    // Arrows move, with wrap-around, within the focused item's group.
    case VK_UP: case VK_LEFT: moveFocus(nextInGroup(dlg, focus, -1), true); return true;
    case VK_DOWN: case VK_RIGHT: moveFocus(nextInGroup(dlg, focus, 1), true); return true;
    default: return false;
    }
}

HWND buildDialog(HWND, HWND owner, PFNWP proc, const DLGTEMPLATEDEF* t, USHORT id, PVOID create)
{
    auto* w = new Window;
    w->kind = Kind::Frame;
    w->cls = WC_FRAME;
    w->proc = proc ? proc : WinDefDlgProc;
    w->id = id;
    // WS_VISIBLE is cleared, so the dialog shows only when runDialog shows it.
    w->style = t->style & ~WS_VISIBLE;
    w->parent = HWND_DESKTOP;
    // A dialog owned by the desktop has no owner, so no frame is disabled while it runs.
    w->owner = owner == HWND_DESKTOP ? 0 : owner;
    w->text = t->title ? t->title : "";
    HWND dlg = allocate(w);
    makeFrameWidget(w, t->frameFlags, true);
    // The desktop draws the title bar outside the window's own area, where a template's
    // top rows would otherwise disappear under it: the template's height is all content.
    w->x = toPixelsX(t->x), w->y = toPixelsY(t->y), w->cx = toPixelsX(t->cx);
    // The title bar height, read once makeFrameWidget has run, is added on top: a 100 unit height
    // with a 16 pixel line and a 24 pixel title bar gives 200 + 24 = 224 pixels.
    w->cy = toPixelsY(t->cy) + w->titleHeight;
    applyGeometry(w);
    if (!createItems(dlg, t)) {
        WinDestroyWindow(dlg);
        return 0;
    }
    HWND first = nextTabStop(dlg, 0, 1);
    // A FALSE reply to WM_INITDLG means the procedure left the focus alone, so it goes to the
    // first tab stop; the procedure may also have destroyed the dialog, hence peek.
    if (!WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(first), MPFROMP(create)) && peek(dlg)) focusFirstTabStop(dlg);
    return peek(dlg) ? dlg : 0;
}

USHORT runDialog(HWND dlg)
{
    Window* w = find(dlg);
    if (!w) return DID_ERROR;
    HWND ownerFrame = w->owner ? frameOf(w->owner) : 0;
    Window* of = peek(ownerFrame);
    // The owner frame's earlier enabled state is put back afterwards, so a frame that was already
    // disabled stays so.
    bool wasEnabled = of && of->enabled;
    if (of) of->enabled = false;
    w->widget->setWindowModality(Qt::ApplicationModal);
    keepAboveOwner(w);
    w->widget->show();
    WinSetActiveWindow(HWND_DESKTOP, dlg);
    // Focus given during WM_INITDLG is set again now that the widget is shown.
    if (HWND f = WinQueryFocus(HWND_DESKTOP); f && frameOf(f) == dlg) WinSetFocus(HWND_DESKTOP, f);
    // Called before nestedLoop(+1), so the depth the test automation records is the one this loop
    // runs at.
    testDialogShown(dlg, w->id, w->cls == "#msgbox");
    nestedLoop(+1);
    QMSG q;
    bool quit = false;
    while ((w = peek(dlg)) && !w->dismissed) {
        // WinGetMsg returns false on WM_QUIT, which ends this loop without a dismissal.
        if (!WinGetMsg(0, &q, 0, 0, 0)) {
            quit = true;
            break;
        }
        WinDispatchMsg(0, &q);
    }
    nestedLoop(-1);
    testDialogClosed(dlg);
    // Dismissed gives its result, ended by a quit gives DID_CANCEL, and destroyed during the loop
    // gives DID_ERROR.
    USHORT result = (w = peek(dlg)) ? (w->dismissed ? w->result : DID_CANCEL) : DID_ERROR;
    if (w && w->widget) w->widget->hide();
    if ((of = peek(ownerFrame))) {
        of->enabled = wasEnabled;
        WinSetActiveWindow(HWND_DESKTOP, ownerFrame);
    }
    // The quit was used up by this loop, so it is posted again for the loops around it.
    if (quit) takeQuitRepost(), WinPostMsg(0, WM_QUIT, 0, 0);   // the loops around this one end too
    return result;
}

}  // namespace pm

using namespace pm;

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg, PVOID pCreateParams)
{
    if (!onMainThread()) return fail(PMERR_NOT_MAIN_THREAD, "WinLoadDlg: windows belong to the main thread"), 0;
    // A template missing from the module's table returns 0 with the registry's not-found error
    // set.
    auto* t = static_cast<const DLGTEMPLATEDEF*>(PmFindResource(hmod, RT_DIALOG, idDlg));
    if (!t) return 0;
    return buildDialog(hwndParent, hwndOwner, pfnDlgProc, t, idDlg, pCreateParams);
}

USHORT WinProcessDlg(HWND hwndDlg) { return runDialog(hwndDlg); }

USHORT WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg, PVOID pCreateParams)
{
    // Load, run and destroy in one call; a failed load gives DID_ERROR.
    HWND dlg = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (!dlg) return DID_ERROR;
    USHORT r = WinProcessDlg(dlg);
    WinDestroyWindow(dlg);
    return r;
}

BOOL WinDismissDlg(HWND hwndDlg, USHORT usResult)
{
    Window* w = find(hwndDlg);
    if (!w) return FALSE;
    if (!w->isDialog) return fail(PMERR_NOT_IN_DIALOG, "WinDismissDlg: the window is not a dialog");
    // Dismissing only marks the dialog; the loop in runDialog sees the mark after its next
    // message, and the handle stays valid until the dialog is destroyed.
    w->dismissed = true;
    w->result = usResult;
    if (w->widget) w->widget->hide();
    WinPostMsg(hwndDlg, WM_NULL, 0, 0);   // wakes the dialog's loop when dismissed from outside it
    return TRUE;
}

MRESULT WinDefDlgProc(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        return (MRESULT)FALSE;
    case WM_COMMAND:
        // Every command dismisses the dialog with its id as the result: a button with id DID_OK
        // ends it with DID_OK.
        WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
        return 0;
    case WM_CLOSE:
        // Close becomes a cancel command, in place of the quit that WinDefWindowProc posts on
        // WM_CLOSE.
        WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return 0;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == SC_CLOSE) WinSendMsg(hwndDlg, WM_CLOSE, 0, 0);
        else frameSysCommand(hwndDlg, SHORT1FROMMP(mp1));
        return 0;
    case WM_CHAR: {
        USHORT fs = SHORT1FROMMP(mp1), ch = SHORT1FROMMP(mp2), vk = SHORT2FROMMP(mp2);
        // Dialog keys come first; a key neither handles is reported as unhandled.
        return (MRESULT)(dialogKey(hwndDlg, fs, ch, vk) || frameKeys(hwndDlg, fs, ch, vk));
    }
    case WM_CONTROL:
    case WM_HELP:
    case WM_MINMAXFRAME:
    case WM_ADJUSTWINDOWPOS:
    // These are consumed here with 0 and not passed to WinDefWindowProc.
    case WM_NULL:
        return 0;
    default:
        return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    }
}

USHORT WinQueryDlgItemText(HWND hwndDlg, USHORT idItem, SHORT cchBufferMax, PSZ pszBuffer)
{
    // The buffer is emptied first, so a missing item leaves an empty string and returns 0.
    if (pszBuffer && cchBufferMax > 0) pszBuffer[0] = 0;
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? (USHORT)WinQueryWindowText(item, cchBufferMax, pszBuffer) : 0;
}

BOOL WinSetDlgItemText(HWND hwndDlg, USHORT idItem, PCSZ pszText)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    // A missing item gives FALSE, as WinSendDlgItemMsg gives 0.
    return item ? WinSetWindowText(item, pszText) : FALSE;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSendMsg(item, msg, mp1, mp2) : 0;
}
