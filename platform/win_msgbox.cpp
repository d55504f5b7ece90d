// WinMessageBox: a small modal dialog with the text, an icon and the buttons of the MB_* style.
#include "win_internal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <vector>

namespace pm {
namespace {

// A button's id is what the box returns when that button is pressed.
struct ButtonDef {
    USHORT id;
    const char* text;
};

// Indexed by the low four bits of the style, so the rows must stay in the order of those
// button-set values.
const std::vector<std::vector<ButtonDef>> buttonSets = {
    {{MBID_OK, "OK"}},
    {{MBID_OK, "OK"}, {MBID_CANCEL, "Cancel"}},
    {{MBID_RETRY, "Retry"}, {MBID_CANCEL, "Cancel"}},
    {{MBID_ABORT, "Abort"}, {MBID_RETRY, "Retry"}, {MBID_IGNORE, "Ignore"}},
    {{MBID_YES, "Yes"}, {MBID_NO, "No"}},
    {{MBID_YES, "Yes"}, {MBID_NO, "No"}, {MBID_CANCEL, "Cancel"}},
    {{MBID_CANCEL, "Cancel"}},
    {{MBID_ENTER, "Enter"}},
    {{MBID_ENTER, "Enter"}, {MBID_CANCEL, "Cancel"}},
};

// The icon's id is looked up again once the dialog is built, to give its static a pixmap.
constexpr USHORT textId = 0xFFF0;
constexpr USHORT iconId = 0xFFF1;
// In dialog units, as DLGITEMDEF takes them.
constexpr SHORT buttonW = 40, buttonH = 14, gap = 6, margin = 6;

// Reaches boxProc as mp2 of WM_INITDLG; it lives on WinMessageBox's stack, which outlasts the
// dialog because runDialog returns before the box goes out of scope.
struct Box {
    USHORT style;
    std::vector<ButtonDef> buttons;
};

bool hasButton(const Box* b, USHORT id)
{
    for (const ButtonDef& d : b->buttons)
        if (d.id == id) return true;
    return false;
}

QStyle::StandardPixmap iconFor(USHORT style)
{
    // Called only when these icon bits are non-zero; any value but question, exclamation or
    // asterisk draws the critical icon.
    switch (style & 0x00F0) {
    case MB_ICONQUESTION: return QStyle::SP_MessageBoxQuestion;
    case MB_ICONEXCLAMATION: return QStyle::SP_MessageBoxWarning;
    case MB_ICONASTERISK: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_MessageBoxCritical;
    }
}

MRESULT boxProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = peek(hwnd);
    auto* box = w ? static_cast<Box*>(w->data) : nullptr;
    switch (msg) {
    case WM_INITDLG: {
        box = static_cast<Box*>(PVOIDFROMMP(mp2));
        w->data = box;
        // Bits 8-11 pick the default button: 0x0100 selects the second one. An index past the last
        // button falls back to the first.
        USHORT def = (USHORT)((box->style & 0x0F00) >> 8);
        if (def >= box->buttons.size()) def = 0;
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, box->buttons[def].id));
        return (MRESULT)TRUE;
    }
    case WM_COMMAND: {
        USHORT id = SHORT1FROMMP(mp1);
        // Esc and Close answer Cancel where there is one; a lone OK is simply acknowledged.
        if (id == DID_CANCEL && !hasButton(box, MBID_CANCEL)) {
            // With one button, Esc returns that button's id; with several and no Cancel, Esc and
            // Close do nothing.
            if (box->buttons.size() == 1) WinDismissDlg(hwnd, box->buttons[0].id);
            return 0;
        }
        // Any other command is the id of the pressed button and becomes runDialog's result.
        WinDismissDlg(hwnd, id);
        return 0;
    }
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

struct Layout {
    SHORT textW, textH, width, height, textX;
};

Layout measure(const QString& text, bool icon, size_t buttons)
{
    LONG x4, y8;
    dialogUnits(&x4, &y8);
    QFontMetrics m(QApplication::font());
    QStringList lines = text.split('\n');
    int widest = 0;
    for (const QString& l : lines) widest = std::max(widest, m.horizontalAdvance(l));
    Layout l{};
    // Pixels become dialog units through x4, guarded against zero, plus 4 units of slack: a widest
    // line of 300 px with x4 = 24 gives 54.
    l.textW = (SHORT)(widest * 4 / std::max<LONG>(1, x4) + 4);
    // Eight units per line plus 2, so three lines give 26.
    l.textH = (SHORT)(lines.size() * 8 + 2);
    l.textX = icon ? 30 : margin;
    // Three buttons take 3 * 46 - 6 = 132 units.
    SHORT buttonsW = (SHORT)(buttons * (buttonW + gap) - gap);
    l.width = (SHORT)std::max<int>(l.textX + l.textW + margin, buttonsW + 2 * margin);
    // One line of text and no icon give 6 + 14 + 6 + 10 + 6 + 10 = 52.
    l.height = (SHORT)(margin + buttonH + gap + std::max<int>(l.textH, icon ? 24 : 0) + margin + 10);
    return l;
}

}  // namespace

}  // namespace pm

using namespace pm;

USHORT WinMessageBox(HWND, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, USHORT idWindow, USHORT flStyle)
{
    if (!onMainThread()) return fail(PMERR_NOT_MAIN_THREAD, "WinMessageBox: windows belong to the main thread"), MBID_ERROR;
    QString text = QString::fromUtf8(pszText ? pszText : "");
    // "\n\r", "\r\n" and a lone '\r' each end up as one break.
    text.replace("\n\r", "\n").replace("\r\n", "\n").replace('\r', '\n');
    USHORT kind = flStyle & 0x000F;
    if (kind >= buttonSets.size()) kind = MB_OK;
    Box box{flStyle, buttonSets[kind]};
    // Help is appended after the style's own buttons.
    if (flStyle & MB_HELP) box.buttons.push_back({MBID_HELP, "Help"});
    bool icon = (flStyle & 0x00F0) != 0;
    Layout l = measure(text, icon, box.buttons.size());
    QByteArray utf8 = text.toUtf8();
    std::vector<DLGITEMDEF> items;
    // The text starts one button row and a gap above the buttons, which sit at y = margin.
    items.push_back({WC_STATIC, utf8.constData(), WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP, textId,
                     l.textX, (SHORT)(margin + buttonH + gap), l.textW, l.textH});
    if (icon) items.push_back({WC_STATIC, "", WS_VISIBLE | SS_ICON, iconId, margin, (SHORT)(l.height - 40), 20, 20});
    SHORT bx = margin;
    // Buttons run left to right, 46 units apart; the first starts the tab group.
    for (size_t i = 0; i < box.buttons.size(); ++i, bx = (SHORT)(bx + buttonW + gap)) {
        ULONG style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? WS_GROUP : 0);
        if (box.buttons[i].id == MBID_HELP) style |= BS_HELP | BS_NOPOINTERFOCUS;
        items.push_back({WC_BUTTON, box.buttons[i].text, style, box.buttons[i].id, bx, margin, buttonW, buttonH});
    }
    DLGTEMPLATEDEF t{pszCaption ? pszCaption : "Error", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0,
                     0, 0, l.width, l.height, items.data(), (USHORT)items.size()};
    // &box arrives in boxProc as mp2 of WM_INITDLG.
    HWND dlg = buildDialog(HWND_DESKTOP, hwndOwner, boxProc, &t, idWindow, &box);
    if (!dlg) return MBID_ERROR;
    Window* w = peek(dlg);
    w->cls = "#msgbox";
    // No program may block the whole desktop here; a system-modal box stays above every window
    // instead, so it cannot be lost behind another program while it blocks this one.
    if (flStyle & MB_SYSTEMMODAL) w->widget->setWindowFlag(Qt::WindowStaysOnTopHint);
    // DLGITEMDEF carries no image, so the icon static gets its 32x32 pixmap after the dialog is
    // built.
    if (Window* iw = icon ? peek(WinWindowFromID(dlg, iconId)) : nullptr)
        if (auto* label = qobject_cast<QLabel*>(iw->widget.data()))
            label->setPixmap(QApplication::style()->standardIcon(iconFor(flStyle)).pixmap(32, 32));
    // Centred over the screen like the system's own boxes.
    SWP swp;
    // The size is queried first because SWP_MOVE only moves the window, leaving its size as built.
    WinQueryWindowPos(dlg, &swp);
    WinSetWindowPos(dlg, HWND_TOP, (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - swp.cx) / 2,
                    (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - swp.cy) / 2, 0, 0, SWP_MOVE);
    USHORT r = runDialog(dlg);
    // Destroyed after runDialog returns, so the box on this stack is still valid while boxProc
    // runs.
    WinDestroyWindow(dlg);
    return r;
}
