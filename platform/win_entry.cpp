// Entry fields: text limit, selection, EN_CHANGE to the owner.
#include "win_internal.h"

#include <QLineEdit>

namespace pm {
namespace {

// Returns null when the window's widget is missing or is not a QLineEdit, and every caller in this
// file stops there, so the entry calls do nothing on other kinds of window.
QLineEdit* editOf(const Window* w) { return qobject_cast<QLineEdit*>(w->widget.data()); }

}  // namespace

QWidget* makeEntry(Window* w, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setFrame((w->style & ES_MARGIN) != 0);
    e->setReadOnly((w->style & ES_READONLY) != 0);
    if (w->style & ES_UNREADABLE) e->setEchoMode(QLineEdit::Password);
    // ES_CENTER is tested before ES_RIGHT, so a style with both bits centres the text.
    e->setAlignment((w->style & ES_CENTER) ? Qt::AlignHCenter : (w->style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    e->setFocusPolicy(Qt::StrongFocus);
    QByteArray text(w->text.c_str());
    // A text longer than the limit raises the limit rather than being cut.
    if ((LONG)QString::fromUtf8(text).size() > w->textLimit) w->textLimit = QString::fromUtf8(text).size();
    e->setMaxLength((int)w->textLimit);
    e->setText(QString::fromUtf8(text));
    HWND hwnd = w->hwnd;
    // The lambda keeps the handle, not the Window pointer, and looks it up again on each change,
    // so a destroyed window notifies no one. It is connected after the first setText, so the
    // initial text sends no EN_CHANGE.
    QObject::connect(e, &QLineEdit::textChanged, [hwnd] {
        Window* me = peek(hwnd);
        if (me && me->owner) WinSendMsg(me->owner, WM_CONTROL, MPFROM2SHORT(me->id, EN_CHANGE), MPFROMHWND(hwnd));
    });
    return e;
}

void setEntryText(Window* w, const QString& text)
{
    QLineEdit* e = editOf(w);
    if (!e) return;
    // Same rule as at creation: a longer text raises the limit instead of being cut.
    if (text.size() > e->maxLength()) {
        w->textLimit = text.size();
        e->setMaxLength((int)w->textLimit);
    }
    e->setText(text);
}

MRESULT entryProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = peek(hwnd);
    QLineEdit* e = w ? editOf(w) : nullptr;
    if (!e) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case EM_SETTEXTLIMIT: {
        LONG limit = SHORT1FROMMP(mp1);
        // Existing text is cut to the new limit first, so a limit of 5 on "abcdefgh" leaves
        // "abcde".
        if (limit < e->text().size()) e->setText(e->text().left((int)limit));
        w->textLimit = limit;
        e->setMaxLength((int)limit);
        return (MRESULT)TRUE;
    }
    case EM_QUERYSEL: {
        // With no selection both ends are the cursor, so a cursor at 3 answers (3, 3).
        int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        int end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
        return MRFROM2SHORT(start, end);
    }
    case EM_SETSEL: {
        int start = SHORT1FROMMP(mp1), end = SHORT2FROMMP(mp1);
        // The second value is a length, so an end before the start gives a negative length, which
        // QLineEdit accepts as a backward selection.
        e->setSelection(start, end - start);
        return (MRESULT)TRUE;
    }
    case EM_QUERYCHANGED: {
        // Reading the flag clears it, so a second query answers FALSE until the next edit.
        bool changed = e->isModified();
        e->setModified(false);
        return MRFROMSHORT(changed);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
