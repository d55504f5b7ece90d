// Push buttons, radio buttons and check boxes: BM_* messages, WM_COMMAND / WM_CONTROL to the owner, groups.
#include "win_internal.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace pm {
namespace {

// The primary style is the button kind, with the other style bits masked off.
ULONG primary(const Window* w) { return w->style & BS_PRIMARYSTYLES; }
bool isRadio(const Window* w) { return primary(w) == BS_RADIOBUTTON || primary(w) == BS_AUTORADIOBUTTON; }
// A user button is treated like a push button: it sends a command and is not checkable.
bool isPush(const Window* w) { return primary(w) == BS_PUSHBUTTON || primary(w) == BS_USERBUTTON; }

// Null when the window's widget is not a Qt button.
QAbstractButton* buttonOf(const Window* w) { return qobject_cast<QAbstractButton*>(w->widget.data()); }

// The radio buttons of hwnd's group: from the nearest WS_GROUP sibling at or before it up
// to the next WS_GROUP sibling.
std::vector<HWND> groupOf(HWND hwnd)
{
    // The result holds every sibling in the group, not only radio buttons; callers filter for the
    // ones they need. A window with no parent forms a group of its own.
    Window* w = peek(hwnd);
    Window* p = w ? peek(w->parent) : nullptr;
    if (!p) return {hwnd};
    const auto& c = p->children;
    size_t at = std::find(c.begin(), c.end(), hwnd) - c.begin();
    // Searches back to the nearest WS_GROUP sibling, or the first child, then forward to just
    // before the next WS_GROUP sibling: for children A(WS_GROUP) B C D(WS_GROUP), groupOf(C) gives
    // A B C.
    size_t first = at;
    while (first > 0 && !(peek(c[first])->style & WS_GROUP)) --first;
    std::vector<HWND> out;
    for (size_t i = first; i < c.size(); ++i) {
        if (i > first && (peek(c[i])->style & WS_GROUP)) break;
        out.push_back(c[i]);
    }
    return out;
}

void notifyOwner(Window* w, USHORT code)
{
    // WM_CONTROL carries the id and the notification code in mp1 and the button's handle in mp2.
    if (w->owner) WinSendMsg(w->owner, WM_CONTROL, MPFROM2SHORT(w->id, code), MPFROMHWND(w->hwnd));
}

// Runs for each Qt click, whether it comes from the user or from BM_CLICK.
void clicked(HWND hwnd)
{
    Window* w = peek(hwnd);
    if (!w) return;
    // Push buttons send a command and no BN_CLICKED.
    if (isPush(w)) return pressButton(hwnd, CMDSRC_PUSHBUTTON);
    // An automatic radio button checks itself and clears the rest of its group.
    if (primary(w) == BS_AUTORADIOBUTTON) clickRadio(hwnd);
    else if (primary(w) == BS_RADIOBUTTON || primary(w) == BS_CHECKBOX)
        buttonOf(w)->setChecked(!buttonOf(w)->isChecked());   // only the auto kinds change themselves
    notifyOwner(w, BN_CLICKED);
}

QAbstractButton* makeKind(Window* w, QWidget* parent)
{
    // Any kind that is neither radio nor push becomes a check box, three-state only for the 3STATE
    // styles.
    if (isRadio(w)) return new QRadioButton(parent);
    if (isPush(w)) return new QPushButton(parent);
    auto* box = new QCheckBox(parent);
    box->setTristate(primary(w) == BS_3STATE || primary(w) == BS_AUTO3STATE);
    return box;
}

MRESULT queryCheckIndex(HWND hwnd)
{
    // Counts only the radio buttons of the group: with radios R0 R1 R2 and R1 checked, the result
    // is 1; with none checked it is -1.
    SHORT index = 0;
    for (HWND h : groupOf(hwnd)) {
        Window* g = peek(h);
        if (!g || g->kind != Kind::Button || !isRadio(g)) continue;
        if (buttonOf(g)->isChecked()) return MRFROMSHORT(index);
        ++index;
    }
    return MRFROMSHORT((USHORT)-1);
}

MRESULT queryCheck(Window* w)
{
    QAbstractButton* b = buttonOf(w);
    if (auto* box = qobject_cast<QCheckBox*>(b))
        return MRFROMSHORT(box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0);
    return MRFROMSHORT(b->isChecked() ? 1 : 0);
}

// Returns the state from before the change, in the same 0, 1, 2 coding; 2 sets a check box to
// partly checked and any other nonzero value checks it.
MRESULT setCheck(Window* w, USHORT state)
{
    MRESULT old = queryCheck(w);
    QAbstractButton* b = buttonOf(w);
    if (auto* box = qobject_cast<QCheckBox*>(b))
        box->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
    else
        b->setChecked(state != 0);
    return old;
}

}  // namespace

QWidget* makeButton(Window* w, QWidget* parent)
{
    QAbstractButton* b = makeKind(w, parent);
    b->setText(pmText(w->text));
    // Push buttons are not checkable, so Qt never toggles them on a click.
    b->setCheckable(!isPush(w));
    // Qt's own exclusivity is turned off because it groups by Qt parent; groups here follow
    // WS_GROUP through clickRadio.
    b->setAutoExclusive(false);   // groups follow WS_GROUP, not the Qt parent
    b->setFocusPolicy((w->style & BS_NOPOINTERFOCUS) ? Qt::TabFocus : Qt::StrongFocus);
    if (auto* push = qobject_cast<QPushButton*>(b)) {
        // With auto-default off, Qt makes no button the default on focus, so only BS_DEFAULT marks
        // the default button.
        push->setAutoDefault(false);
        push->setDefault((w->style & BS_DEFAULT) != 0);
    }
    HWND hwnd = w->hwnd;
    // The lambda captures the handle, not the Window, so clicked looks the window up again and
    // returns if it is gone.
    QObject::connect(b, &QAbstractButton::clicked, [hwnd] { clicked(hwnd); });
    return b;
}

void clickRadio(HWND hwnd)
{
    for (HWND h : groupOf(hwnd)) {
        Window* g = peek(h);
        // Checks the clicked radio button and clears every other radio in its group; non-radio
        // members are left alone.
        if (g && g->kind == Kind::Button && isRadio(g)) buttonOf(g)->setChecked(h == hwnd);
    }
}

void pressButton(HWND hwnd, USHORT source)
{
    Window* w = peek(hwnd);
    if (!w) return;
    if (w->style & BS_HELP) {
        // Help asks about the window that has the focus, which the button did not take.
        if (helpHookSet())
            callHelpHook(WinQueryActiveWindow(HWND_DESKTOP), WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID));
        else if (w->owner) WinPostMsg(w->owner, WM_HELP, MPFROMSHORT(w->id), MPFROM2SHORT(source, TRUE));
        return;
    }
    USHORT msg = (w->style & BS_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
    // The command is posted, so the owner handles it from its queue after the click has returned;
    // the second flag is TRUE only when the source is a push button.
    if (w->owner) WinPostMsg(w->owner, msg, MPFROMSHORT(w->id), MPFROM2SHORT(source, source == CMDSRC_PUSHBUTTON));
}

MRESULT buttonProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = peek(hwnd);
    QAbstractButton* b = w ? buttonOf(w) : nullptr;
    if (!b) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    // Qt's click emits clicked, so BM_CLICK takes the same path as a user's click, owner
    // notification included.
    case BM_CLICK: b->click(); return 0;
    case BM_QUERYCHECK: return queryCheck(w);
    case BM_SETCHECK: return setCheck(w, SHORT1FROMMP(mp1));
    case BM_QUERYCHECKINDEX: return queryCheckIndex(hwnd);
    case BM_QUERYHILITE: return MRFROMSHORT(b->isDown());
    case BM_SETHILITE: b->setDown(SHORT1FROMMP(mp1) != 0); return (MRESULT)TRUE;
    case BM_SETDEFAULT:
        if (auto* push = qobject_cast<QPushButton*>(b)) push->setDefault(SHORT1FROMMP(mp1) != 0);
        // The style bit is kept in step with Qt, since the dialog's Enter key looks for BS_DEFAULT
        // to find the default button.
        w->style = SHORT1FROMMP(mp1) ? (w->style | BS_DEFAULT) : (w->style & ~BS_DEFAULT);
        return (MRESULT)TRUE;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
