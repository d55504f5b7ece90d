// The progress bar control: PGM_* messages on a QProgressBar.
#include "win_internal.h"

#include <QProgressBar>
#include <QVariant>
#include <algorithm>

namespace pm {
namespace {

QProgressBar* barOf(HWND hwnd)
{
    Window* w = peek(hwnd);
    return w ? qobject_cast<QProgressBar*>(w->widget.data()) : nullptr;
}

LONG argument(MPARAM mp) { return static_cast<LONG>(LONGFROMMP(mp)); }

const char LimitProperty[] = "pmLimit";

}  // namespace

QWidget* makeProgress(Window*, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setProperty(LimitProperty, 0);
    bar->setTextVisible(true);
    return bar;
}

// A limit of 0 draws the bar empty rather than as Qt's busy animation: the window that shows
// it says in words that the whole amount is not known.
MRESULT progressProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    QProgressBar* bar = barOf(hwnd);
    if (!bar) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case PGM_SETLIMIT: {
        LONG limit = std::max<LONG>(argument(mp1), 0);
        // Qt forgets a value that falls outside the new range: it is kept within it here.
        LONG value = std::clamp<LONG>(bar->value(), 0, limit);
        bar->setProperty(LimitProperty, static_cast<int>(limit));
        bar->setRange(0, std::max<LONG>(limit, 1));
        bar->setValue(value);
        return (MRESULT)TRUE;
    }
    case PGM_SETVALUE:
        bar->setValue(std::clamp<LONG>(argument(mp1), 0, bar->property(LimitProperty).toInt()));
        return (MRESULT)TRUE;
    case PGM_QUERYLIMIT:
        return MRFROMLONG(bar->property(LimitProperty).toInt());
    case PGM_QUERYVALUE:
        return MRFROMLONG(bar->value());
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
