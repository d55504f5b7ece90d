// Drawing control and presentation: invalidation, update suspension, fonts, presentation spaces, metrics.
#include "win_internal.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <cstring>
#include <map>

namespace pm {
namespace {

// Maps each handed-out HPS to the window it was got for; GpiQueryFontMetrics reads that window's
// font through it.
std::map<HPS, HWND> spaces;
// Increases with every WinGetPS, so no handle is given out twice.
HPS nextSpace = 0x7D000001;

bool isFixedAlias(const QString& face)
{
    return face == "System Monospaced" || face == "Courier" || face == "System VIO";
}

bool isProportionalAlias(const QString& face)
{
    return face == "System Proportional" || face == "Helv" || face == "Helvetica" || face == "Tms Rmn";
}

// "points.face": the OS/2 fixed-pitch names mean the desktop's fixed font at that size.
bool parseFont(const char* text, QFont* font)
{
    QString s = QString::fromUtf8(text);
    int dot = s.indexOf('.');
    bool ok = false;
    int points = s.left(dot).toInt(&ok);
    // Needs digits before a dot: "10.Helv" gives 10 points, while a missing dot, "0.Courier" or
    // ".Helv" fail.
    if (dot <= 0 || !ok || points <= 0) return false;
    QString face = s.mid(dot + 1);
    if (isFixedAlias(face)) *font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    else if (isProportionalAlias(face)) *font = QApplication::font();
    else if (QFontDatabase::hasFamily(face)) *font = QFont(face);
    else return false;
    // The size is set after the family, overriding the size of the system or application font.
    font->setPointSize(points);
    return true;
}

// Narrow and wide letters, a digit, punctuation and the blank: in a fixed-pitch font all advance
// alike. Some fonts call themselves proportional although they are not (Noto Sans Mono does).
constexpr char16_t PitchProbes[] = u"ilMW0. ";
// Advances are compared in the 1/64 pixel steps font engines work in.
constexpr qreal SameAdvance = 1.0 / 64;

}  // namespace

// Returns the shared advance in pixels, or 0 when any probe differs from 'i' by more than 1/64 or
// the advance is zero. The array's terminating 0 is skipped.
qreal fixedPitchCell(const QFont& font)
{
    QFontMetricsF metrics(font);
    qreal cell = metrics.horizontalAdvance(QChar(PitchProbes[0]));
    for (char16_t probe : PitchProbes)
        if (probe != 0 && std::abs(metrics.horizontalAdvance(QChar(probe)) - cell) > SameAdvance) return 0;
    return cell > 0 ? cell : 0;
}

QFont windowFont(HWND hwnd)
{
    Window* w = peek(hwnd);
    // An unknown handle or a window with no widget, such as the desktop, reports the application
    // font.
    return w && w->widget ? w->widget->font() : QApplication::font();
}

}  // namespace pm

using namespace pm;

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // cbParam counts the terminator, so "10.Helv" needs 8 and byte 7 must be zero; this keeps
    // parseFont within the buffer.
    if (id != PP_FONTNAMESIZE || !pbParam || cbParam == 0 || static_cast<char*>(pbParam)[cbParam - 1] != 0)
        return fail(PMERR_INVALID_PARAMETER, "WinSetPresParam: only PP_FONTNAMESIZE with a zero-terminated text is known");
    QFont font;
    if (!w->widget || !parseFont(static_cast<char*>(pbParam), &font))
        return fail(PMERR_FONT_NOT_LOADED, "WinSetPresParam: no such font on this desktop");
    // Metrics later queried through a presentation space of this window report this font.
    w->widget->setFont(font);
    return TRUE;
}

// The rectangle and children flag are not used: the whole widget is scheduled for repainting.
BOOL WinInvalidateRect(HWND hwnd, PRECTL, BOOL)
{
    if (hwnd == HWND_DESKTOP) {
        for (HWND h : topLevels())
            if (Window* w = peek(h); w && w->widget) w->widget->update();
        return TRUE;
    }
    Window* w = find(hwnd);
    if (!w) return FALSE;
    if (w->widget) w->widget->update();
    return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // repaint draws at once; it is skipped while WinEnableWindowUpdate has updates turned off.
    if (w->widget && w->updateEnabled) w->widget->repaint();
    return TRUE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    w->updateEnabled = fEnable != FALSE;
    if (w->widget) {
        w->widget->setUpdatesEnabled(w->updateEnabled);
        // Turning updates back on schedules one repaint, so changes made meanwhile are drawn.
        if (w->updateEnabled) w->widget->update();
    }
    return TRUE;
}

HPS WinGetPS(HWND hwnd)
{
    // The desktop needs no Window record to get a presentation space.
    if (hwnd != HWND_DESKTOP && !find(hwnd)) return 0;
    HPS hps = nextSpace++;
    spaces[hps] = hwnd;
    return hps;
}

BOOL WinReleasePS(HPS hps)
{
    // An unknown or already released handle fails.
    return spaces.erase(hps) ? TRUE : fail(PMERR_INVALID_PARAMETER, "WinReleasePS: not a presentation space");
}

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfm)
{
    auto it = spaces.find(hps);
    if (it == spaces.end() || !pfm || lMetricsLength <= 0)
        return fail(PMERR_INVALID_PARAMETER, "GpiQueryFontMetrics: not a presentation space");
    QFont font = windowFont(it->second);
    QFontMetrics m(font);
    FONTMETRICS f{};
    // Both names get the family, cut to FACESIZE - 1 bytes; f was zeroed, so the terminator
    // remains.
    std::strncpy(f.szFamilyname, font.family().toUtf8().constData(), FACESIZE - 1);
    std::strncpy(f.szFacename, font.family().toUtf8().constData(), FACESIZE - 1);
    // Qt's height is ascent plus descent plus any leading, so leading is removed for the em
    // height.
    f.lEmHeight = m.height() - m.leading();
    f.lXHeight = m.xHeight();
    f.lMaxAscender = m.ascent();
    f.lMaxDescender = m.descent();
    f.lLowerCaseAscent = m.xHeight();
    f.lLowerCaseDescent = m.descent();
    // Negative values are clamped to 0.
    f.lInternalLeading = m.height() - m.ascent() - m.descent() > 0 ? m.height() - m.ascent() - m.descent() : 0;
    f.lExternalLeading = m.leading();
    f.lAveCharWidth = m.averageCharWidth();
    f.lMaxCharInc = m.maxWidth();
    f.lEmInc = m.horizontalAdvance('M');
    f.lMaxBaselineExt = m.height();
    // In tenths of a point: a 10-point font gives 100.
    f.sNominalPointSize = (SHORT)(font.pointSize() * 10);
    // Decided by the probe letters rather than by what the font says of itself.
    f.fsType = fixedPitchCell(font) > 0 ? FM_TYPE_FIXED : 0;
    // A caller's shorter structure gets only the first lMetricsLength bytes.
    std::memcpy(pfm, &f, std::min((size_t)lMetricsLength, sizeof f));
    return TRUE;
}
