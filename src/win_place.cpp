// Placing the main frame: the layout units from the font, the default placement and the stored one.
#include "win.h"

#include "diag.h"
#include "globals.h"
#include "options.h"
#include "pmgpi.h"
#include "pmprf.h"

namespace {

const char ModuleMisc[] = "misc";
constexpr USHORT LineSetPlacement = 208;
constexpr USHORT LineReadSwpFrame = 237;
constexpr USHORT PlaceAndShow = SWP_SIZE | SWP_MOVE | SWP_SHOW;
constexpr LONG DefaultWidthChars = 70;
constexpr LONG DefaultHeightChars = 15;
constexpr LONG DefaultHeightExtra = 7;
constexpr LONG BordersBelow = 3;

// The layout units and the font's line height, from the client's presentation space.
LONG MeasureFont()
{
    FONTMETRICS metrics = {};
    HPS ps = WinGetPS(ClientWindow);
    GpiQueryFontMetrics(ps, sizeof metrics, &metrics);
    WinReleasePS(ps);
    CharWidth = static_cast<SHORT>(metrics.lAveCharWidth);
    CharHeight = static_cast<SHORT>(metrics.lMaxBaselineExt - metrics.lMaxDescender);
    return metrics.lMaxBaselineExt;
}

// 70 characters by 15.5 lines plus 7 pixels, at the left edge, just above the row of icons.
SWP DefaultPlacement(LONG baselineExtent)
{
    SWP placement = {};
    placement.cx = static_cast<SHORT>(DefaultWidthChars * CharWidth);
    placement.cy = static_cast<SHORT>(DefaultHeightChars * CharHeight + CharHeight / 2
                                      + DefaultHeightExtra);
    placement.x = 0;
    placement.y = static_cast<SHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CYICON)
                                     + BordersBelow * WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER)
                                     + 2 * (baselineExtent + 1));
    placement.fs = PlaceAndShow;
    return placement;
}

BOOL ReadProfileValue(const char* key, void* value, ULONG size)
{
    ULONG length = size;
    return PrfQueryProfileData(HINI_PROFILE, ProfileApp, key, value, &length) && length == size;
}

// A placement saved at another screen size is never used.
BOOL SavedAtThisScreenSize()
{
    LONG cx = 0;
    LONG cy = 0;
    return ReadProfileValue(KeyCx, &cx, sizeof cx) && ReadProfileValue(KeyCy, &cy, sizeof cy)
           && cx == WinQuerySysValue(HWND_DESKTOP, SV_CXFULLSCREEN)
           && cy == WinQuerySysValue(HWND_DESKTOP, SV_CYFULLSCREEN);
}

}  // namespace

void LoadPlacement(SWP* placement)
{
    USHORT version = 0;
    if (!ReadProfileValue(KeyVersion, &version, sizeof version) || version != OptionsVersion)
        return;
    if (!SavedAtThisScreenSize())
        return;
    SWP stored = {};
    if (!ReadProfileValue(KeySwpFrame, &stored, sizeof stored)) {
        ReportPmFailure(ModuleMisc, LineReadSwpFrame);
        return;
    }
    // A maximized window comes back maximized over the default size and position.
    if (stored.fs & SWP_MAXIMIZE)
        placement->fs = SWP_MAXIMIZE;
    else
        *placement = stored;
}

void PlaceFrame()
{
    SWP placement = DefaultPlacement(MeasureFont());
    LoadPlacement(&placement);
    placement.hwnd = FrameWindow;
    placement.hwndInsertBehind = HWND_TOP;
    placement.fs |= PlaceAndShow;
    if (StartAsIcon) {
        placement.fs &= ~SWP_MAXIMIZE;
        placement.fs |= SWP_MINIMIZE;
    }
    if (!WinSetMultWindowPos(AnchorBlock, &placement, 1))
        ReportPmFailure(ModuleMisc, LineSetPlacement);
}
