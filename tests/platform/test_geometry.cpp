// PM coordinates: the SWP record, placement round trips, children kept at the lower edge, dialog units.
#include "demo.h"
#include "pmtest.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstddef>
#include <string>

QWidget* PmWidgetFromHwnd(HWND hwnd);

namespace {

class Geometry : public PmTestFixture {};

TEST_F(Geometry, SwpIsTheEighteenBytePlacementRecord)
{
    // 18 bytes: the USHORT fs and four SHORTs take 2 bytes each, and the two 4-byte handles
    // follow, with no padding.
    EXPECT_EQ(sizeof(SWP), 18u);
    EXPECT_EQ(offsetof(SWP, fs), 0u);
    EXPECT_EQ(offsetof(SWP, cy), 2u);
    EXPECT_EQ(offsetof(SWP, cx), 4u);
    EXPECT_EQ(offsetof(SWP, y), 6u);
    EXPECT_EQ(offsetof(SWP, x), 8u);
    EXPECT_EQ(offsetof(SWP, hwndInsertBehind), 10u);
    EXPECT_EQ(offsetof(SWP, hwnd), 14u);
}

// The fields are in x, y, cx, cy order, while SWP stores them in reverse, so the brace list at the
// SWP initialiser below has to swap them.
struct Placement {
    SHORT x, y, cx, cy;
};

TEST_F(Geometry, FramePlacementRoundTripsInScreenCoordinates)
{
    HWND client;
    HWND frame = DemoCreateFrame(&client);
    const Placement cases[] = {{0, 40, 500, 300}, {100, 200, 640, 400}, {13, 77, 321, 211}};
    for (const Placement& p : cases) {
        // The aggregate order follows the SWP layout tested above: fs, cy, cx, y, x,
        // hwndInsertBehind, hwnd.
        SWP in{SWP_SIZE | SWP_MOVE | SWP_SHOW, p.cy, p.cx, p.y, p.x, HWND_TOP, frame};
        ASSERT_TRUE(WinSetMultWindowPos(hab, &in, 1));
        SWP out;
        ASSERT_TRUE(WinQueryWindowPos(frame, &out));
        EXPECT_EQ(out.x, p.x);
        EXPECT_EQ(out.y, p.y);
        EXPECT_EQ(out.cx, p.cx);
        EXPECT_EQ(out.cy, p.cy);
        EXPECT_EQ(HWND{out.hwnd}, frame);  // a copy: the packed field cannot be bound by reference
        // Qt's top edge is the screen height minus the PM top, below the title bar.
        QWidget* w = PmWidgetFromHwnd(frame);
        LONG screenH = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        // PM's y counts up from the screen bottom. On a 1080-pixel screen with p.y = 40, the Qt
        // bottom edge is row 1039, so bottom() + 1 gives 1040.
        EXPECT_EQ(w->geometry().bottom() + 1, screenH - p.y);
        EXPECT_EQ(w->height(), p.cy - WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
    }
}

TEST_F(Geometry, ClientSizeFollowsTheFrameWithWmSize)
{
    // demoLog is reset so that the size count covers only this test's frame.
    demoLog = DemoLog{};
    HWND client;
    HWND frame = DemoCreateFrame(&client);
    WinSetWindowPos(frame, HWND_TOP, 10, 10, 400, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    int sizes = demoLog.sizes;
    WinSetWindowPos(frame, 0, 0, 0, 500, 350, SWP_SIZE);
    // A size-only resize must send WM_SIZE to the client, which raises the count.
    EXPECT_GT(demoLog.sizes, sizes);
    RECTL frameRect, clientRect, menuRect;
    WinQueryWindowRect(frame, &frameRect);
    WinQueryWindowRect(client, &clientRect);
    WinQueryWindowRect(WinWindowFromID(frame, FID_MENU), &menuRect);
    EXPECT_EQ(clientRect.xRight, 500);
    // The frame's height is made up of client, menu and title bar alone: 350 equals the client's
    // top plus the menu's top plus the title bar.
    EXPECT_EQ(clientRect.yTop + menuRect.yTop + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), frameRect.yTop);
    SWP title;
    WinQueryWindowPos(WinWindowFromID(frame, FID_TITLEBAR), &title);
    EXPECT_EQ(title.cx, 500);
}

TEST_F(Geometry, ChildKeepsItsDistanceFromTheLowerEdge)
{
    HWND client;
    HWND frame = DemoCreateFrame(&client);
    WinSetWindowPos(frame, HWND_TOP, 10, 10, 400, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    // The button sits at (20, 15), measured from the client's lower-left corner, and is 80 by 25.
    HWND button = WinCreateWindow(client, WC_BUTTON, "Add", WS_VISIBLE | BS_PUSHBUTTON, 20, 15, 80, 25,
                                  client, HWND_BOTTOM, 7, nullptr, nullptr);
    QWidget* w = PmWidgetFromHwnd(button);
    RECTL rc;
    for (SHORT height : {300, 420, 260}) {
        WinSetWindowPos(frame, 0, 0, 0, 400, height, SWP_SIZE);
        WinQueryWindowRect(client, &rc);
        // Qt counts from the top, so the button's lower edge is the client height minus 15. For a
        // client 280 high, bottom() + 1 is 265, while PM keeps y at 15 at every height.
        EXPECT_EQ(w->geometry().bottom() + 1, rc.yTop - 15) << height;
        SWP swp;
        WinQueryWindowPos(button, &swp);
        EXPECT_EQ(swp.y, 15);
        EXPECT_EQ(swp.x, 20);
    }
}

TEST_F(Geometry, MappingPointsBetweenWindowsAndTheDesktop)
{
    HWND client;
    HWND frame = DemoCreateFrame(&client);
    WinSetWindowPos(frame, HWND_TOP, 50, 60, 400, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    POINTL p{5, 7};
    ASSERT_TRUE(WinMapWindowPoints(client, HWND_DESKTOP, &p, 1));
    // The frame is at (50, 60), so client point (5, 7) maps to (55, 67).
    EXPECT_EQ(p.x, 55);
    EXPECT_EQ(p.y, 67);   // the client sits at the frame's lower edge
    ASSERT_TRUE(WinMapWindowPoints(HWND_DESKTOP, client, &p, 1));
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 7);
}

TEST_F(Geometry, DialogTemplatesAreInDialogUnits)
{
    DemoRegisterResources();
    // WinLoadDlg creates the dialog without running a modal loop, and it needs the resources
    // registered first.
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, DEMODLGPROC, 0, IDD_DEMO, nullptr);
    ASSERT_TRUE(dlg);
    HPS hps = WinGetPS(dlg);
    FONTMETRICS fm;
    ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
    WinReleasePS(hps);
    SWP d, ok;
    WinQueryWindowPos(dlg, &d);
    WinQueryWindowPos(WinWindowFromID(dlg, DID_OK), &ok);
    // Horizontal dialog units are quarters of the average character width, so with a width of 7
    // the template's 254 units become 444 pixels.
    EXPECT_EQ(d.cx, 254 * fm.lAveCharWidth / 4);
    // The template's height is all below the title bar, which the desktop draws on top.
    EXPECT_EQ(d.cy, 176 * fm.lMaxBaselineExt / 8 + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
    EXPECT_EQ(ok.x, 6 * fm.lAveCharWidth / 4);
    // Vertical units are eighths of the maximum baseline extent, so 6 units at an extent of 16
    // give 12 pixels.
    EXPECT_EQ(ok.y, 6 * fm.lMaxBaselineExt / 8);
    EXPECT_EQ(ok.cx, 40 * fm.lAveCharWidth / 4);
    WinDestroyWindow(dlg);
}

// The frame's buttons and sizing follow its FCF_* flags: a dialog border gives a window of
// the size its program sets, with no minimize or maximize; a standard frame has them all.
TEST_F(Geometry, FrameFlagsDecideButtonsAndSizing)
{
    DemoRegisterResources();
    HWND client;
    HWND frame = DemoCreateFrame(&client);
    HWND dlg = WinLoadDlg(HWND_DESKTOP, client, DEMODLGPROC, 0, IDD_DEMO, nullptr);
    ASSERT_TRUE(dlg);
    QWidget* d = PmWidgetFromHwnd(dlg);
    QWidget* f = PmWidgetFromHwnd(frame);
    const Qt::WindowFlags minMax = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    // The template has no sizing border, so the dialog gets no minimize or maximize button but
    // keeps its close button.
    EXPECT_FALSE(d->windowFlags() & minMax);
    EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f->windowFlags() & minMax, minMax);
    // A fixed size is expressed as equal minimum and maximum sizes, both matching the current
    // size.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_EQ(d->maximumSize(), d->size());
    WinSetWindowPos(dlg, HWND_TOP, 10, 10, 300, 200, SWP_SIZE | SWP_MOVE);
    SWP swp;
    WinQueryWindowPos(dlg, &swp);
    EXPECT_EQ(swp.cx, 300);
    EXPECT_EQ(swp.cy, 200);
    // A resize made by the program moves the fixed size along with it to 300 by 200, instead of
    // being blocked by the earlier limits.
    EXPECT_EQ(d->maximumSize(), d->size());
    WinSetWindowPos(frame, HWND_TOP, 10, 10, 400, 300, SWP_SIZE | SWP_MOVE);
    // A standard frame stays sizable, so its limits differ.
    EXPECT_NE(f->minimumSize(), f->maximumSize());
    WinDestroyWindow(dlg);
    WinDestroyWindow(frame);
}

TEST_F(Geometry, MaximizeTellsTheWindowWithTheNewState)
{
    HWND client;
    HWND frame = DemoCreateFrame(&client);
    WinSetWindowPos(frame, HWND_TOP, 10, 10, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    // demoLog is reset after the setup calls, so the search below sees only the messages caused by
    // the maximize.
    demoLog = DemoLog{};
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    EXPECT_NE(std::find(demoLog.messages.begin(), demoLog.messages.end(), WM_MINMAXFRAME), demoLog.messages.end());
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    EXPECT_TRUE(swp.fs & SWP_MAXIMIZE);
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
    WinQueryWindowPos(frame, &swp);
    EXPECT_FALSE(swp.fs & SWP_MAXIMIZE);
}

namespace {

constexpr HMODULE SizableModule = 0x51;
constexpr USHORT IDD_SIZABLE = 1;
// One default OK button, at 4,4 and 40 by 14 in dialog units.
constexpr DLGITEMDEF sizableItems[] = {
    {WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, DID_OK, 4, 4, 40, 14},
};
// Unlike IDD_DEMO, this template has a sizing border and a maximize button, so it can be
// maximized.
constexpr DLGTEMPLATEDEF sizableDialog = {
    "Sizable", FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MAXBUTTON, 0, 10, 10, 120, 80,
    sizableItems, 1,
};
const PMRESOURCE sizableResources[] = {{RT_DIALOG, IDD_SIZABLE, &sizableDialog}};
// This value is shared by TOLDPROC and toldActualSize; each qualifying message overwrites it, so
// only the last notice counts.
SWP told;   // the last placement the dialog was told of

MRESULT TOLDPROC(HWND dlg, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    const auto* swp = static_cast<const SWP*>(PVOIDFROMMP(mp1));
    // Only notices that carry a size are kept: every WM_MINMAXFRAME, and WM_ADJUSTWINDOWPOS only
    // when SWP_SIZE is set.
    if (msg == WM_MINMAXFRAME || (msg == WM_ADJUSTWINDOWPOS && (swp->fs & SWP_SIZE))) told = *swp;
    return WinDefDlgProc(dlg, msg, mp1, mp2);
}

bool toldActualSize(HWND dlg)
{
    SWP actual;
    WinQueryWindowPos(dlg, &actual);
    // True only once the dialog is maximized and the last size it was told equals the size it
    // actually has.
    return (actual.fs & SWP_MAXIMIZE) && told.cx == actual.cx && told.cy == actual.cy;
}

}  // namespace

// The desktop, not the program, decides a maximized window's rectangle. A window that opens
// maximized at the size it already had still hears of that rectangle, not only of the guess
// it was told when the maximize began.
TEST_F(Geometry, AMaximizedWindowHearsOfTheRectangleTheDesktopGaveIt)
{
    ASSERT_TRUE(PmRegisterResources(SizableModule, sizableResources, 1));
    HWND probe = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TOLDPROC, SizableModule, IDD_SIZABLE, nullptr);
    ASSERT_TRUE(probe);
    // The probe is shown before it is maximized, so that the desktop chooses the maximized
    // rectangle.
    PmWidgetFromHwnd(probe)->show();
    WinSetWindowPos(probe, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    // Pumps events until the probe has been told its real rectangle, for up to 2000.
    EXPECT_TRUE(pmtest::pumpUntil([&] { return toldActualSize(probe); }, 2000));
    SWP maximized;
    WinQueryWindowPos(probe, &maximized);
    WinDestroyWindow(probe);

    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TOLDPROC, SizableModule, IDD_SIZABLE, nullptr);
    ASSERT_TRUE(dlg);
    // The second dialog is first given exactly the probe's maximized rectangle, so the later
    // maximize leaves its size unchanged.
    WinSetWindowPos(dlg, 0, maximized.x, maximized.y, maximized.cx, maximized.cy, SWP_SIZE | SWP_MOVE);
    WinSetWindowPos(dlg, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    // The dialog is shown only after the maximize request, which is the "opens maximized" case.
    PmWidgetFromHwnd(dlg)->show();
    EXPECT_TRUE(pmtest::pumpUntil([&] { return toldActualSize(dlg); }, 2000))
        << "told " << told.cx << "x" << told.cy << ", has " << maximized.cx << "x" << maximized.cy;
    WinDestroyWindow(dlg);
}

TEST_F(Geometry, FontMetricsFollowThePresentationParameter)
{
    HWND client;
    DemoCreateFrame(&client);
    HWND list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 100, 100, client, HWND_TOP, 9, nullptr, nullptr);
    char fixed[] = "10.System Monospaced";
    // The length passed is sizeof, which includes the terminating null.
    ASSERT_TRUE(WinSetPresParam(list, PP_FONTNAMESIZE, sizeof fixed, fixed));
    FONTMETRICS fm;
    HPS hps = WinGetPS(list);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    EXPECT_TRUE(fm.fsType & FM_TYPE_FIXED);
    // The nominal point size is in tenths of a point, so a size of 10 reads back as 100.
    EXPECT_EQ(fm.sNominalPointSize, 100);
    char missing[] = "10.No Such Face At All";
    // A face that cannot be found is refused, and the call returns false.
    EXPECT_FALSE(WinSetPresParam(list, PP_FONTNAMESIZE, sizeof missing, missing));
}

FONTMETRICS MetricsIn(HWND window, const char* font)
{
    std::string text(font);
    FONTMETRICS fm{};
    // The length counts the terminating null, as sizeof does for the char arrays in the test
    // above.
    EXPECT_TRUE(WinSetPresParam(window, PP_FONTNAMESIZE, static_cast<ULONG>(text.size() + 1), text.data())) << font;
    HPS hps = WinGetPS(window);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    return fm;
}

// Fixed pitch is seen in the glyphs, whatever the font says of itself.
TEST_F(Geometry, FixedPitchIsJudgedFromTheGlyphs)
{
    HWND client;
    DemoCreateFrame(&client);
    HWND list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 100, 100, client, HWND_TOP, 9, nullptr, nullptr);
    struct Case {
        const char* font;
        bool fixed;
    } cases[] = {{"10.DejaVu Sans Mono", true}, {"12.DejaVu Sans Mono", true}, {"10.DejaVu Sans", false}, {"10.Helv", false}};
    for (const Case& c : cases)
        EXPECT_EQ((MetricsIn(list, c.font).fsType & FM_TYPE_FIXED) != 0, c.fixed) << c.font;
}

// Noto Sans Mono, the monospace font of many desktops, calls itself proportional.
TEST_F(Geometry, NotoSansMonoCountsAsFixedPitch)
{
    // The test is skipped rather than failed when the face is absent, because matching would then
    // fall back to another font.
    if (!QFontDatabase::hasFamily("Noto Sans Mono"))
        GTEST_SKIP() << "Noto Sans Mono is not installed (Debian: fonts-noto-mono)";
    HWND client;
    DemoCreateFrame(&client);
    HWND list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 100, 100, client, HWND_TOP, 9, nullptr, nullptr);
    for (const char* font : {"8.Noto Sans Mono", "10.Noto Sans Mono", "11.Noto Sans Mono"})
        EXPECT_TRUE(MetricsIn(list, font).fsType & FM_TYPE_FIXED) << font;
}

}  // namespace

namespace {

MRESULT narrowingProc(HWND h, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_ADJUSTWINDOWPOS) {
        auto* swp = static_cast<SWP*>(PVOIDFROMMP(mp1));
        // Only the width is clamped, so the height and position asked for are kept.
        if ((swp->fs & SWP_SIZE) && swp->cx > 50) swp->cx = 50;   // the window may change its placement
    }
    return WinDefWindowProc(h, msg, mp1, mp2);
}

TEST_F(Geometry, AdjustWindowPosComesFirstAndMayChangeThePlacement)
{
    HWND client;
    DemoCreateFrame(&client);
    WinRegisterClass(hab, "NARROW", narrowingProc, 0, 0);
    HWND child = WinCreateWindow(client, "NARROW", "", WS_VISIBLE, 0, 0, 10, 10, client, HWND_TOP, 1, nullptr, nullptr);
    // The width of 200 asked for here is cut to 50 by the procedure, while 30 and x = 5 pass
    // through unchanged.
    ASSERT_TRUE(WinSetWindowPos(child, 0, 5, 6, 200, 30, SWP_SIZE | SWP_MOVE));
    SWP swp;
    WinQueryWindowPos(child, &swp);
    EXPECT_EQ(swp.cx, 50);
    EXPECT_EQ(swp.cy, 30);
    EXPECT_EQ(swp.x, 5);
}

TEST_F(Geometry, SystemValuesAndPointers)
{
    QScreen* s = QGuiApplication::primaryScreen();
    // The full-screen width follows the available geometry, which leaves out desktop panels, while
    // the screen height uses the whole screen.
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXFULLSCREEN), s->availableGeometry().width());
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), s->geometry().height());
    EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), 0);
    HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    // Setting the wait pointer installs a Qt override cursor with the wait shape.
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, wait));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, arrow));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);   // every widget shows its own again
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), arrow);
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, 12345));
}

}  // namespace
