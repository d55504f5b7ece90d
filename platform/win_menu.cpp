// The menu bar from a menu resource: items, attributes (MM_*), WM_INITMENU / WM_MENUEND, commands.
#include "win_internal.h"

#include <QAction>
#include <QMenu>
#include <QKeyEvent>
#include <QMenuBar>
#include <cstring>
#include <map>

namespace pm {
namespace {

// One addressable menu item: attr holds its current MIA_* bits, topLevel marks an item on the bar
// itself, and text keeps the resource text with its '~' unchanged.
struct Item {
    QAction* action = nullptr;
    USHORT style = 0;
    USHORT attr = 0;
    bool topLevel = false;
    std::string text;
};

class MenuBar : public QMenuBar {
public:
    explicit MenuBar(QWidget* parent) : QMenuBar(parent) { setFocusPolicy(Qt::NoFocus); }
    // Leaves keyboard navigation as Esc does, which gives the focus back to where it was;
    // called directly so that the input filter does not queue the key.
    void leaveKeyboardMode()
    {
        // A made-up Esc is handed straight to QMenuBar's own key handling.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        keyPressEvent(&esc);
    }
    HWND hwnd = 0;
    HWND frame = 0;
    // A later item with the same id replaces the earlier entry, so only the last one answers MM_*
    // messages.
    std::map<USHORT, Item> items;   // by id; separators are not addressable
};

// Null when the handle is stale or its widget is not a MenuBar.
MenuBar* barOf(HWND menu)
{
    Window* w = peek(menu);
    return w ? dynamic_cast<MenuBar*>(w->widget.data()) : nullptr;
}

void applyAttr(Item& it, USHORT attr)
{
    it.attr = attr;
    it.action->setEnabled(!(attr & MIA_DISABLED));
    // Only a checked item is checkable, so an item that lost its mark shows no empty box.
    it.action->setCheckable((attr & MIA_CHECKED) != 0);
    it.action->setChecked((attr & MIA_CHECKED) != 0);
}

void activate(MenuBar* bar, USHORT id)
{
    auto it = bar->items.find(id);
    if (it == bar->items.end()) return;
    // Re-applying the stored attributes undoes Qt's toggle, so the check mark changes only through
    // MM_SETITEMATTR.
    applyAttr(it->second, it->second.attr);   // Qt toggles checkable actions; the program decides
    bool sys = it->second.style & MIS_SYSCOMMAND;
    // Posted, not sent, to the frame, so the command arrives after Qt has finished handling the
    // click.
    WinPostMsg(bar->frame, sys ? WM_SYSCOMMAND : WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

// A separator goes only into a pull-down and is never entered in items. A top item with a
// pull-down sends WM_INITMENU and WM_MENUEND, carrying its own id, to the frame as its menu opens
// and closes. Every other item reports its trigger through activate().
QAction* addItem(MenuBar* bar, QMenu* pull, const MENUITEMDEF& d, bool hasPullDown)
{
    if (d.style & MIS_SEPARATOR) return pull ? pull->addSeparator() : nullptr;
    QString text = pmText(d.text ? d.text : "");
    QAction* a;
    if (hasPullDown) {
        QMenu* m = new QMenu(text, bar);
        USHORT id = d.id;
        HWND menuHwnd = bar->hwnd;
        HWND frame = bar->frame;
        QObject::connect(m, &QMenu::aboutToShow, [=] { WinSendMsg(frame, WM_INITMENU, MPFROMSHORT(id), MPFROMHWND(menuHwnd)); });
        QObject::connect(m, &QMenu::aboutToHide, [=] { WinSendMsg(frame, WM_MENUEND, MPFROMSHORT(id), MPFROMHWND(menuHwnd)); });
        a = bar->addMenu(m);
    } else {
        a = pull ? pull->addAction(text) : bar->addAction(text);
        USHORT id = d.id;
        QObject::connect(a, &QAction::triggered, [bar, id] { activate(bar, id); });
    }
    // The id kept on the action is how menuHelpId and menuBarHelpId recover it.
    a->setData((uint)d.id);
    Item it{a, d.style, 0, pull == nullptr, d.text ? d.text : ""};
    applyAttr(it, d.attr);
    bar->items[d.id] = it;
    return a;
}

}  // namespace

// '&' is doubled so that Qt shows it literally, and '~' becomes Qt's mnemonic marker: "~File &
// Save" turns into "&File && Save".
QString pmText(const std::string& s)
{
    QString out;
    for (QChar c : QString::fromUtf8(s.c_str())) {
        if (c == '&') out += "&&";
        else if (c == '~') out += '&';
        else out += c;
    }
    return out;
}

// The menu window is a child of the frame and owned by it, with id FID_MENU. Its MenuBar widget
// sits in the frame's widget.
HWND createMenuBar(Window* frame, const MENUDEF* def)
{
    HWND hwnd = createWindow(frame->hwnd, WC_MENU, "", WS_VISIBLE, 0, 0, 0, 0, frame->hwnd, HWND_TOP, FID_MENU, nullptr);
    Window* w = peek(hwnd);
    auto* bar = new MenuBar(frame->widget);
    bar->hwnd = hwnd;
    bar->frame = frame->hwnd;
    bindWidget(w, bar);
    bar->setMouseTracking(true);
    QMenu* pull = nullptr;
    for (USHORT i = 0; i < def->count; ++i) {
        const MENUITEMDEF& d = def->items[i];
        // A top item gets a pull-down when the next item is deeper. With depths 0, 1, 1, 0, the
        // first item holds the next two and the fourth stands alone on the bar.
        bool hasPullDown = d.depth == 0 && i + 1 < def->count && def->items[i + 1].depth > 0;
        QAction* a = addItem(bar, d.depth == 0 ? nullptr : pull, d, hasPullDown);
        if (d.depth == 0) pull = hasPullDown && a ? a->menu() : nullptr;
    }
    bar->show();
    return hwnd;
}

// Items in pull-downs are searched as well as those on the bar. found is false for an unknown id
// or a handle that is not a menu bar.
bool menuItemDisabled(HWND menu, USHORT id, bool* found)
{
    MenuBar* bar = barOf(menu);
    auto it = bar ? bar->items.find(id) : decltype(bar->items.end()){};
    *found = bar && it != bar->items.end();
    return *found && (it->second.attr & MIA_DISABLED);
}

// A null letter picks the first enabled bar item. Otherwise the character after the first '&' is
// compared without regard to case.
bool openMenuByMnemonic(HWND menu, QChar letter)
{
    MenuBar* bar = barOf(menu);
    if (!bar || bar->actions().isEmpty()) return false;
    for (QAction* a : bar->actions()) {
        QString t = a->text();
        int amp = t.indexOf('&');
        bool hit = letter.isNull() || (amp >= 0 && amp + 1 < t.size() && t[amp + 1].toLower() == letter.toLower());
        if (hit && a->isEnabled()) {
            bar->setActiveAction(a);
            return true;
        }
    }
    return false;
}

// Gives the highlighted item of a pull-down, or else the id of the bar item the pull-down belongs
// to.
USHORT menuHelpId(QWidget* popup)
{
    auto* menu = qobject_cast<QMenu*>(popup);
    if (!menu) return 0;
    if (QAction* a = menu->activeAction()) return (USHORT)a->data().toUInt();
    return (USHORT)menu->menuAction()->data().toUInt();
}

void endMenuKeyboardMode(QWidget* focus)
{
    if (auto* bar = dynamic_cast<MenuBar*>(focus)) bar->leaveKeyboardMode();
}

USHORT menuBarHelpId(HWND menu)
{
    MenuBar* bar = barOf(menu);
    QAction* a = bar && bar->hasFocus() ? bar->activeAction() : nullptr;
    return a ? (USHORT)a->data().toUInt() : 0;
}

MRESULT menuProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    MenuBar* bar = barOf(hwnd);
    if (!bar) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    USHORT id = SHORT1FROMMP(mp1);
    // A nonzero high word searches pull-downs too. For MM_QUERYITEMTEXT that word is the buffer
    // size, so any nonzero size searches them.
    bool deep = SHORT2FROMMP(mp1) != 0;
    auto it = bar->items.find(id);
    bool found = it != bar->items.end() && (deep || it->second.topLevel);
    switch (msg) {
    case MM_SETITEMATTR: {
        if (!found) return (MRESULT)FALSE;
        USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
        // Only the bits in the mask change. A mask of MIA_CHECKED with value 0 removes the check
        // and keeps MIA_DISABLED as it was.
        applyAttr(it->second, (USHORT)((it->second.attr & ~mask) | (value & mask)));
        return (MRESULT)TRUE;
    }
    case MM_QUERYITEMATTR:
        return found ? MRFROMSHORT(it->second.attr & SHORT1FROMMP(mp2)) : 0;
    case MM_QUERYITEMTEXT: {
        if (!found || !mp2) return 0;
        USHORT cch = SHORT2FROMMP(mp1);
        if (cch == 0) return 0;
        // The raw text is copied with its '~' kept and cut to cch - 1 bytes. With cch 4, "~File"
        // gives "~Fi" and the result is 3.
        size_t n = std::min<size_t>(it->second.text.size(), (size_t)cch - 1);
        std::memcpy(mp2, it->second.text.data(), n);
        static_cast<char*>(mp2)[n] = 0;
        return MRFROMSHORT(n);
    }
    case MM_QUERYITEMCOUNT:
        // Only the bar's own actions are counted, not the items in its pull-downs.
        return MRFROMSHORT(bar->actions().size());
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
