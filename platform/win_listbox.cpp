// List boxes: a light scroll area over a vector of lines, LM_* answers, single and multiple selection.
#include "win_internal.h"
#include "win_listlines.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstring>

// Lines (texts of their own or made on demand by the owner) and selection flags are kept apart
// and only the visible lines are painted, so 100,000 lines fill and select quickly; with
// updates off nothing is painted at all.

namespace pm {
namespace {

class ListBox : public QAbstractScrollArea {
public:
    ListBox(HWND hwnd, QWidget* parent) : QAbstractScrollArea(parent), hwnd(hwnd)
    {
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setAutoFillBackground(true);
        viewport()->setBackgroundRole(QPalette::Base);
    }

    HWND hwnd;
    ListLines lines;
    std::vector<char> selected;
    LONG cursor = -1;
    int widest = 0;
    // Lines 0 to measured - 1 count in widest. A listing inserts its lines one message at a
    // time; measuring and re-ranging once for the lot, when the loop next runs or the geometry
    // is needed, keeps a 100,000-line fill fast. A line put anywhere but at the end, a changed
    // line or another font has every line measured again.
    LONG measured = 0;
    bool remeasure = false;
    bool layoutQueued = false;

    bool multiple() const
    {
        Window* w = peek(hwnd);
        return w && (w->style & LS_MULTIPLESEL);
    }
    LONG count() const { return lines.count(); }
    int rowHeight() const { return fontMetrics().height(); }
    int visibleRows() const { return std::max(1, viewport()->height() / std::max(1, rowHeight())); }

    void updateScroll()
    {
        verticalScrollBar()->setRange(0, std::max<LONG>(0, count() - visibleRows()));
        verticalScrollBar()->setPageStep(visibleRows());
        horizontalScrollBar()->setRange(0, std::max(0, widest - viewport()->width()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        viewport()->update();
    }

    void queueLayout()
    {
        if (layoutQueued) return;
        layoutQueued = true;
        QMetaObject::invokeMethod(this, [this] { flushLayout(); }, Qt::QueuedConnection);
    }

    // In a fixed-pitch font a line of printable ASCII is as wide as its length says; only
    // other lines need the (slow) text measurement.
    static int lineWidth(std::string_view text, const QFontMetrics& fm, qreal cell)
    {
        bool ascii = cell > 0 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
        return (ascii ? (int)std::ceil(cell * (qreal)text.size()) : fm.horizontalAdvance(qtext(text))) + 4;
    }

    static QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), (qsizetype)text.size()); }

    void flushLayout()
    {
        if (!layoutQueued) return;
        layoutQueued = false;
        if (remeasure) widest = 0, measured = 0, remeasure = false;
        QFontMetrics fm = fontMetrics();
        qreal cell = fixedPitchCell(font());
        for (LONG i = measured; i < count(); ++i) widest = std::max(widest, lineWidth(lines.text(i), fm, cell));
        measured = count();
        updateScroll();
    }

    void measureAgain()
    {
        remeasure = true;
        queueLayout();
    }

    LONG insert(LONG index, std::string text)
    {
        if (index < 0 || index > count()) index = count();
        if (index < count()) remeasure = true;
        lines.insert(index, std::move(text));
        selected.insert(selected.begin() + index, 0);
        // The first line gets the cursor, so the first Down moves to the second line.
        if (cursor < 0) cursor = 0;
        else if (cursor >= index) ++cursor;
        queueLayout();
        return index;
    }

    void clear()
    {
        lines.clear();
        std::vector<char>().swap(selected);
        cursor = -1;
        widest = 0;
        measured = 0;
        remeasure = false;
        updateScroll();
    }

    void setSource(LONG n, PFNLBLINE line, PVOID context)
    {
        clear();
        lines.setSource(n, line, context);
        selected.assign((size_t)n, 0);
        cursor = n > 0 ? 0 : -1;
        queueLayout();
    }

    void select(LONG i, bool on)
    {
        if (!multiple() && on) std::fill(selected.begin(), selected.end(), 0);
        selected[(size_t)i] = on;
        if (!multiple() && on) cursor = i;
        viewport()->update();
    }

    // In a single-selection list box only the last line of the range stays selected, as it
    // would after one LM_SELECTITEM per line.
    void selectRange(LONG first, LONG last, bool on)
    {
        if (!multiple() && on) {
            select(last, true);
            return;
        }
        std::fill(selected.begin() + first, selected.begin() + last + 1, on);
        viewport()->update();
    }

    void ensureVisible(LONG i)
    {
        flushLayout();
        int top = verticalScrollBar()->value();
        if (i < top) verticalScrollBar()->setValue((int)i);
        else if (i >= top + visibleRows()) verticalScrollBar()->setValue((int)(i - visibleRows() + 1));
    }

    LONG rowAt(int y)
    {
        flushLayout();
        LONG row = verticalScrollBar()->value() + y / std::max(1, rowHeight());
        return row < count() ? row : -1;
    }

    void notify(USHORT code)
    {
        Window* w = peek(hwnd);
        if (w && w->owner) WinSendMsg(w->owner, WM_CONTROL, MPFROM2SHORT(w->id, code), MPFROMHWND(hwnd));
    }

    void moveCursor(LONG to)
    {
        if (count() == 0) return;
        cursor = std::clamp<LONG>(to, 0, count() - 1);
        if (!multiple()) select(cursor, true);
        ensureVisible(cursor);
        viewport()->update();
        notify(LN_SELECT);
    }

protected:
    void changeEvent(QEvent* e) override
    {
        QAbstractScrollArea::changeEvent(e);
        if (e->type() == QEvent::FontChange) measureAgain();
    }

    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractScrollArea::resizeEvent(e);
        updateScroll();
    }

    void paintEvent(QPaintEvent*) override
    {
        flushLayout();
        QPainter p(viewport());
        int h = rowHeight(), top = verticalScrollBar()->value(), dx = horizontalScrollBar()->value();
        for (LONG i = top, y = 0; i < count() && y < viewport()->height(); ++i, y += h) {
            QRect r(0, y, viewport()->width(), h);
            bool sel = selected[(size_t)i];
            if (sel) p.fillRect(r, palette().highlight());
            p.setPen(sel ? palette().highlightedText().color() : palette().text().color());
            p.drawText(r.adjusted(2 - dx, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, qtext(lines.text(i)));
            if (i == cursor && hasFocus()) p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        LONG row = rowAt(e->position().toPoint().y());
        if (e->button() != Qt::LeftButton || row < 0) return;
        cursor = row;
        select(row, multiple() ? !selected[(size_t)row] : true);
        notify(LN_SELECT);
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // The second click of a double click does not toggle the line again.
        LONG row = rowAt(e->position().toPoint().y());
        if (row < 0) return;
        cursor = row;
        if (!multiple()) select(row, true);
        viewport()->update();
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_Up: moveCursor(cursor - 1); break;
        case Qt::Key_Down: moveCursor(cursor + 1); break;
        case Qt::Key_PageUp: moveCursor(cursor - visibleRows()); break;
        case Qt::Key_PageDown: moveCursor(cursor + visibleRows()); break;
        case Qt::Key_Home: moveCursor(0); break;
        case Qt::Key_End: moveCursor(count() - 1); break;
        case Qt::Key_Space:
            if (cursor >= 0) select(cursor, multiple() ? !selected[(size_t)cursor] : true), notify(LN_SELECT);
            break;
        default: e->ignore(); return;
        }
        e->accept();
    }
};

ListBox* boxOf(const Window* w) { return dynamic_cast<ListBox*>(w->widget.data()); }

LONG nextSelected(const ListBox* b, LONG after)
{
    for (LONG i = after < 0 ? 0 : after + 1; i < b->count(); ++i)
        if (b->selected[(size_t)i]) return i;
    return LIT_NONE;
}

// With LS_MULTIPLESEL cleared (the double click asks this way) the answer is the line the
// user last clicked when it is selected, otherwise the first selected line.
MRESULT querySelection(const Window* w, ListBox* b, LONG after)
{
    bool single = !(w->style & LS_MULTIPLESEL);
    if (single && after == LIT_FIRST && b->cursor >= 0 && b->cursor < b->count() && b->selected[(size_t)b->cursor])
        return MRFROMLONG(b->cursor);
    return MRFROMLONG(nextSelected(b, after));
}

// Where a line goes in a sorted list box: after the lines that sort before it or equal it.
LONG sortedPlace(ListBox* b, const QString& s, bool ascending)
{
    LONG low = 0, high = b->count();
    while (low < high) {
        LONG mid = low + (high - low) / 2;
        QString line = ListBox::qtext(b->lines.text(mid));
        if (ascending ? s < line : line < s) high = mid;
        else low = mid + 1;
    }
    return low;
}

MRESULT insertItem(ListBox* b, LONG index, const char* text)
{
    if (!text) return MRFROMLONG(LIT_ERROR);
    if (index == LIT_SORTASCENDING || index == LIT_SORTDESCENDING) {
        index = sortedPlace(b, QString::fromUtf8(text), index == LIT_SORTASCENDING);
    } else if (index == LIT_END) {
        index = b->count();
    } else if (index < 0 || index > b->count()) {
        return MRFROMLONG(LIT_ERROR);
    }
    return MRFROMLONG(b->insert(index, text));
}

MRESULT selectItem(ListBox* b, LONG index, bool on)
{
    if (index == LIT_NONE && !on) {
        std::fill(b->selected.begin(), b->selected.end(), 0);
        b->viewport()->update();
        return (MRESULT)TRUE;
    }
    if (index < 0 || index >= b->count()) return (MRESULT)FALSE;
    b->select(index, on);
    return (MRESULT)TRUE;
}

MRESULT deleteItem(ListBox* b, LONG index)
{
    if (index < 0 || index >= b->count()) return MRFROMLONG(LIT_ERROR);
    b->lines.erase(index);
    b->selected.erase(b->selected.begin() + index);
    if (index < b->measured) --b->measured;
    if (b->cursor > index || b->cursor >= b->count()) --b->cursor;
    b->queueLayout();
    return MRFROMLONG(b->count());
}

MRESULT queryItemText(ListBox* b, MPARAM mp1, char* buffer)
{
    LONG index = (LONG)(ULONG)((std::uintptr_t)mp1 & 0xFFFFFFFFu);
    size_t cch = (size_t)(((std::uintptr_t)mp1 >> 32) & 0xFFFF);
    if (index < 0 || index >= b->count() || !buffer || cch == 0) return 0;
    std::string_view t = b->lines.text(index);
    size_t n = std::min(t.size(), cch - 1);
    std::memcpy(buffer, t.data(), n);
    buffer[n] = 0;
    return MRFROMLONG(n);
}

MRESULT doubleClick(HWND hwnd, Window* w, MPARAM mp1, MPARAM mp2)
{
    MRESULT r = WinDefWindowProc(hwnd, WM_BUTTON1DBLCLK, mp1, mp2);
    if (!(w = peek(hwnd)) || !w->owner) return r;
    // The owner hears of a double click on a line both as a notification and as the click.
    WinSendMsg(w->owner, WM_CONTROL, MPFROM2SHORT(w->id, LN_ENTER), MPFROMHWND(hwnd));
    POINTL pt{(SHORT)SHORT1FROMMP(mp1), (SHORT)SHORT2FROMMP(mp1)};
    WinMapWindowPoints(hwnd, w->owner, &pt, 1);
    WinSendMsg(w->owner, WM_BUTTON1DBLCLK, MPFROM2SHORT(pt.x, pt.y), mp2);
    return r;
}

}  // namespace

QWidget* makeListBox(Window* w, QWidget* parent)
{
    return new ListBox(w->hwnd, parent);
}

MRESULT listBoxProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = peek(hwnd);
    ListBox* b = w ? boxOf(w) : nullptr;
    if (!b) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    LONG index = (LONG)LONGFROMMP(mp1);
    switch (msg) {
    case LM_INSERTITEM: return insertItem(b, index, static_cast<const char*>(mp2));
    case LM_DELETEITEM: return deleteItem(b, index);
    case LM_DELETEALL: b->clear(); return (MRESULT)TRUE;
    case LM_QUERYITEMCOUNT: return MRFROMLONG(b->count());
    case LM_SELECTITEM: return selectItem(b, index, SHORT1FROMMP(mp2) != 0);
    case LM_QUERYSELECTION: return querySelection(w, b, index);
    case LM_QUERYITEMTEXT: return queryItemText(b, mp1, static_cast<char*>(mp2));
    case LM_QUERYITEMTEXTLENGTH:
        return index >= 0 && index < b->count() ? MRFROMLONG(b->lines.text(index).size()) : MRFROMLONG(LIT_ERROR);
    case LM_SETITEMTEXT:
        if (index < 0 || index >= b->count() || !mp2) return (MRESULT)FALSE;
        b->lines.set(index, static_cast<const char*>(mp2));
        b->measureAgain();
        b->viewport()->update();
        return (MRESULT)TRUE;
    case LM_SETTOPINDEX:
        b->flushLayout();
        b->verticalScrollBar()->setValue((int)index);
        return (MRESULT)TRUE;
    case LM_QUERYTOPINDEX: b->flushLayout(); return MRFROMLONG(b->count() ? b->verticalScrollBar()->value() : LIT_NONE);
    case WM_BUTTON1DBLCLK: return doubleClick(hwnd, w, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm

using namespace pm;

BOOL PmSetListBoxLines(HWND hwndListBox, LONG count, PFNLBLINE line, PVOID context)
{
    Window* w = find(hwndListBox);
    ListBox* b = w ? boxOf(w) : nullptr;
    if (!b || count < 0 || !line) return fail(PMERR_INVALID_PARAMETER, "PmSetListBoxLines: not a list box, or no lines");
    b->setSource(count, line, context);
    return TRUE;
}

BOOL PmSelectListBoxRange(HWND hwndListBox, LONG first, LONG last, BOOL select)
{
    Window* w = find(hwndListBox);
    ListBox* b = w ? boxOf(w) : nullptr;
    if (!b) return fail(PMERR_INVALID_PARAMETER, "PmSelectListBoxRange: not a list box");
    if (last < first) return TRUE;
    if (first < 0 || last >= b->count()) return fail(PMERR_INVALID_PARAMETER, "PmSelectListBoxRange: lines outside the list");
    b->selectRange(first, last, select != FALSE);
    return TRUE;
}
