// System values, pointers, the alarm and the error information of the last failed call.
#include "win_internal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QFontMetrics>
#include <cstdlib>
#include <cstring>

namespace {

QRect screen(bool available)
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return QRect(0, 0, 1024, 768);
    return available ? s->availableGeometry() : s->geometry();
}

int metric(QStyle::PixelMetric m) { return QApplication::style()->pixelMetric(m); }

// System pointer handles are this base plus an SPTR id, so shapeOf and WinSetPointer recover the
// id by subtracting it; for example, the arrow's handle is pointerBase + SPTR_ARROW.
constexpr HPOINTER pointerBase = 0x7C000000;
// This is what WinQueryPointer reports before any WinSetPointer call: the arrow.
HPOINTER currentPointer = pointerBase + SPTR_ARROW;

// SPTR_SIZE and SPTR_MOVE both give the four-way arrow; any other id, the arrow's included, gives
// the plain arrow.
Qt::CursorShape shapeOf(HPOINTER p)
{
    switch (p - pointerBase) {
    case SPTR_WAIT: return Qt::WaitCursor;
    case SPTR_TEXT: return Qt::IBeamCursor;
    case SPTR_SIZE: return Qt::SizeAllCursor;
    case SPTR_MOVE: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

using namespace pm;

// An unknown index records PMERR_PARAMETER_OUT_OF_RANGE and returns 0, the same value
// SV_SWAPBUTTON returns, so only the last error tells the two apart.
LONG WinQuerySysValue(HWND, SHORT iSysValue)
{
    switch (iSysValue) {
    case SV_SWAPBUTTON: return 0;
    case SV_DBLCLKTIME: return QApplication::doubleClickInterval();
    case SV_CXDBLCLK: case SV_CYDBLCLK: return QApplication::startDragDistance();
    case SV_CXSIZEBORDER: case SV_CYSIZEBORDER: return 4;
    case SV_CXSCREEN: return screen(false).width();
    case SV_CYSCREEN: return screen(false).height();
    case SV_CXVSCROLL: case SV_CYHSCROLL: return metric(QStyle::PM_ScrollBarExtent);
    case SV_CXBORDER: case SV_CYBORDER: return 1;
    case SV_CXDLGFRAME: case SV_CYDLGFRAME: return metric(QStyle::PM_DefaultFrameWidth);
    case SV_CYTITLEBAR: return titleBarHeight();
    // The menu height is the application font's line height plus 8 pixels, so a 16-pixel font
    // gives 24.
    case SV_CYMENU: return QFontMetrics(QApplication::font()).height() + 8;
    // The full-screen values use the available geometry, which leaves out areas the platform
    // reserves; SV_CXSCREEN and SV_CYSCREEN use the whole screen.
    case SV_CXFULLSCREEN: return screen(true).width();
    case SV_CYFULLSCREEN: return screen(true).height();
    case SV_CXICON: case SV_CYICON: return metric(QStyle::PM_LargeIconSize);
    case SV_CXPOINTER: case SV_CYPOINTER: return 32;
    default:
        fail(PMERR_PARAMETER_OUT_OF_RANGE, "WinQuerySysValue: unknown system value");
        return 0;
    }
}

// Only ids from SPTR_ARROW to SPTR_MOVE give a handle. The trailing BOOL is ignored.
HPOINTER WinQuerySysPointer(HWND, SHORT iptr, BOOL)
{
    if (iptr < SPTR_ARROW || iptr > SPTR_MOVE)
        return fail(PMERR_PARAMETER_OUT_OF_RANGE, "WinQuerySysPointer: unknown system pointer"), 0;
    return pointerBase + (HPOINTER)iptr;
}

// The arrow gives every widget its own cursor back (the I-beam over a field stays); any
// other pointer is shown everywhere until the arrow is set again.
BOOL WinSetPointer(HWND, HPOINTER hptr)
{
    if (hptr < pointerBase + SPTR_ARROW || hptr > pointerBase + SPTR_MOVE)
        return fail(PMERR_INVALID_PARAMETER, "WinSetPointer: not a pointer handle");
    currentPointer = hptr;
    Qt::CursorShape shape = shapeOf(hptr);
    // Override cursors stack, so the arrow pops them all. Other pointers replace the top entry
    // when one exists, which keeps the stack one deep.
    if (hptr == pointerBase + SPTR_ARROW) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    return TRUE;
}

HPOINTER WinQueryPointer(HWND) { return currentPointer; }

BOOL WinAlarm(HWND, USHORT)
{
    QApplication::beep();
    return TRUE;
}

ULONG WinGetLastError(HAB) { return PmLastErrorId(); }

// Builds one calloc'd block: the ERRINFO header, then a one-entry USHORT offset array at offset
// header, then the NUL-terminated text at header + 2. It returns null when no error is recorded or
// the allocation fails; the caller passes the block to WinFreeErrorInfo.
PERRINFO WinGetErrorInfo(HAB)
{
    if (PmLastErrorId() == 0) return nullptr;
    const char* text = PmLastErrorText();
    size_t header = sizeof(ERRINFO), offsets = sizeof(USHORT), len = std::strlen(text) + 1;
    auto* block = static_cast<char*>(std::calloc(1, header + offsets + len));
    if (!block) return nullptr;
    auto* info = reinterpret_cast<ERRINFO*>(block);
    info->cbFixedErrInfo = (USHORT)header;
    info->idError = PmLastErrorId();
    info->cDetailLevel = 1;
    info->offaoffszMsg = (USHORT)header;
    info->offBinaryData = 0;
    USHORT textOffset = (USHORT)(header + offsets);
    // The offset is copied with memcpy because the byte position after the header need not be
    // aligned for a USHORT.
    std::memcpy(block + header, &textOffset, sizeof textOffset);
    std::memcpy(block + textOffset, text, len);
    return info;
}

// The block came from calloc, so free releases it whole.
BOOL WinFreeErrorInfo(PERRINFO perrinfo)
{
    std::free(perrinfo);
    return TRUE;
}
