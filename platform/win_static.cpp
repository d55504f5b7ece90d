// Static text, group boxes and icons.
#include "win_internal.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QApplication>

namespace pm {
namespace {

Qt::Alignment alignment(ULONG style)
{
    Qt::Alignment a = (style & DT_CENTER) ? Qt::AlignHCenter : (style & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    a |= (style & DT_VCENTER) ? Qt::AlignVCenter : (style & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    return a;
}

const char GroupBoxStyle[] =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
    " left: 6px; padding: 0 2px; }";

bool isGroupBox(const Window* w) { return (w->style & 0x000F) == SS_GROUPBOX; }
bool isIcon(const Window* w) { return (w->style & 0x000F) == SS_ICON; }

}  // namespace

QWidget* makeStatic(Window* w, QWidget* parent)
{
    if (isGroupBox(w)) {
        auto* box = new QGroupBox(QString::fromUtf8(w->text.c_str()), parent);
        box->setFocusPolicy(Qt::NoFocus);
        // The title sits in the frame's top line, so the frame fills the box's rectangle; the
        // style's own layout puts the title above the frame and pushes the line down onto the
        // first row of controls that the templates place inside.
        box->setStyleSheet(GroupBoxStyle);
        return box;
    }
    auto* label = new QLabel(parent);
    label->setFocusPolicy(Qt::NoFocus);
    if (isIcon(w)) {
        QIcon icon = QApplication::windowIcon();
        label->setPixmap(icon.pixmap(32, 32));
        return label;
    }
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment(w->style));
    label->setWordWrap((w->style & DT_WORDBREAK) != 0);
    label->setText(QString::fromUtf8(w->text.c_str()).remove('~'));
    return label;
}

MRESULT staticProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
