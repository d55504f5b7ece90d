// Multi-line entry fields: MLM_INSERT, MLM_SETSEL, MLM_QUERYSEL, MLM_QUERYTEXTLENGTH, MLM_DELETE, MLM_COPY.
#include "win_internal.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

// Positions count characters, a line break being one character whatever its spelling
// ("\r\n", "\r" or "\n" all insert one break).

namespace pm {
namespace {

// Yields null when the window's widget is not a QPlainTextEdit, and mleProc then passes every
// message to the default procedure.
QPlainTextEdit* mleOf(const Window* w) { return qobject_cast<QPlainTextEdit*>(w->widget.data()); }

// QTextDocument always keeps one final paragraph separator that the user cannot delete, so it is
// subtracted: an empty field gives 1 - 1 = 0. Each line break counts as one position.
LONG textLength(QPlainTextEdit* m) { return m->document()->characterCount() - 1; }

// Keeps a position within 0..length; with 10 characters, -3 becomes 0 and 25 becomes 10.
LONG clampPos(QPlainTextEdit* m, LONG p) { return p < 0 ? 0 : p > textLength(m) ? textLength(m) : p; }

// The pair "\r\n" must be replaced before the lone '\r', or it would become two breaks:
// "a\r\nb\rc" becomes "a\nb\nc".
QString lineBreaks(const char* text)
{
    QString s = QString::fromUtf8(text);
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}

MRESULT insertText(QPlainTextEdit* m, const char* text)
{
    // A null text inserts nothing and reports 0 characters.
    if (!text) return 0;
    QString s = lineBreaks(text);
    QTextCursor c = m->textCursor();
    // Inserting through the widget's cursor replaces any selected text at the caret.
    c.insertText(s);
    m->setTextCursor(c);
    // The count is taken after break conversion, so "a\r\nb" reports 3.
    return MRFROMLONG(s.size());
}

MRESULT deleteText(QPlainTextEdit* m, LONG start, LONG count)
{
    // The end is clamped from the already clamped start: with 10 characters, start 8 and count 5
    // delete 2 and return 2.
    start = clampPos(m, start);
    LONG end = clampPos(m, start + count);
    // A cursor of its own on the document, so the widget's selection is only shifted by the
    // removal, not replaced.
    QTextCursor c(m->document());
    c.setPosition((int)start);
    c.setPosition((int)end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    return MRFROMLONG(end - start);
}

MRESULT setSelection(QPlainTextEdit* m, LONG anchor, LONG cursor)
{
    // Anchor and cursor are clamped separately; a cursor before the anchor gives a backward
    // selection, which MLFQS_ANCHORSEL and MLFQS_CURSORSEL then report as set.
    QTextCursor c(m->document());
    c.setPosition((int)clampPos(m, anchor));
    c.setPosition((int)clampPos(m, cursor), QTextCursor::KeepAnchor);
    m->setTextCursor(c);
    return (MRESULT)TRUE;
}

MRESULT querySelection(QPlainTextEdit* m, USHORT how)
{
    QTextCursor c = m->textCursor();
    switch (how) {
    case MLFQS_MINSEL: return MRFROMLONG(c.selectionStart());
    case MLFQS_MAXSEL: return MRFROMLONG(c.selectionEnd());
    case MLFQS_ANCHORSEL: return MRFROMLONG(c.anchor());
    case MLFQS_CURSORSEL: return MRFROMLONG(c.position());
    default: {
        // Two 16-bit halves; an end past 65535 keeps an empty and a non-empty selection apart.
        ULONG lo = (ULONG)std::min(c.selectionStart(), 0xFFFE), hi = (ULONG)std::min(c.selectionEnd(), 0xFFFF);
        // For a selection from 70000 to 70010, lo is 0xFFFE and hi is 0xFFFF, so the halves still
        // differ.
        if (c.selectionStart() == c.selectionEnd()) hi = lo;
        return MRFROM2SHORT(lo, hi);
    }
    }
}

// The selection as it stands in the text: Qt's own copy would turn a no-break space into a
// plain one. Only the breaks between lines become line feeds.
MRESULT copySelection(QPlainTextEdit* m)
{
    QTextCursor c = m->textCursor();
    // With nothing selected the clipboard is left as it is and 0 is returned.
    LONG n = c.selectionEnd() - c.selectionStart();
    if (n > 0) {
        QString text = c.selectedText();
        // selectedText puts U+2029 between blocks.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        QGuiApplication::clipboard()->setText(text);
    }
    return MRFROMLONG(n);
}

}  // namespace

QWidget* makeMle(Window* w, QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    m->setLineWrapMode((w->style & MLS_WORDWRAP) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m->setReadOnly((w->style & MLS_READONLY) != 0);
    // A read-only field still lets the user select with mouse and keyboard.
    m->setTextInteractionFlags(m->isReadOnly() ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                               : Qt::TextEditorInteraction);
    m->setVerticalScrollBarPolicy((w->style & MLS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy((w->style & MLS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (!(w->style & MLS_BORDER)) m->setFrameShape(QFrame::NoFrame);
    // With MLS_IGNORETAB, Tab moves the focus instead of typing a tab.
    m->setTabChangesFocus((w->style & MLS_IGNORETAB) != 0);
    m->setFocusPolicy(Qt::StrongFocus);
    // The starting text gets the same break conversion as MLM_INSERT.
    m->setPlainText(lineBreaks(w->text.c_str()));
    return m;
}

MRESULT mleProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = peek(hwnd);
    QPlainTextEdit* m = w ? mleOf(w) : nullptr;
    if (!m) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case MLM_INSERT: return insertText(m, static_cast<const char*>(mp1));
    case MLM_QUERYTEXTLENGTH: return MRFROMLONG(textLength(m));
    // mp1 is the start position and mp2 the number of characters.
    case MLM_DELETE: return deleteText(m, (LONG)LONGFROMMP(mp1), (LONG)LONGFROMMP(mp2));
    case MLM_SETSEL: return setSelection(m, (LONG)LONGFROMMP(mp1), (LONG)LONGFROMMP(mp2));
    case MLM_QUERYSEL: return querySelection(m, SHORT1FROMMP(mp1));
    case MLM_COPY: return copySelection(m);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
