// Button and menu states following the open archive and the listing, the sort check mark,
// the busy pointer, and the stored main window placement.
#include "engine_env.h"
#include "globals.h"
#include "ids.h"
#include "main_window.h"
#include "options.h"
#include "pmprf.h"
#include "pmwin.h"
#include "winstate.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the main window's button and menu enabling, the sort check mark, the busy pointer and the
// stored window placement against a freshly created main window. SetUp builds the window on top of
// EngineTest's setup, then empties ZipFileName and sets ListInvalid to 0, so each test starts with
// no archive and a valid listing. TearDown destroys the window before the base teardown runs. Each
// test sets those globals, calls UpdateButtons or UpdateMenuStates, and reads the result back
// through ButtonEnabled and MenuItemEnabled; the placement tests read what SavePlacement wrote
// into the user profile under ProfileApp.
class WindowState : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CreateMainWindow();
        ZipFileName[0] = '\0';
        ListInvalid = 0;
    }
    void TearDown() override
    {
        DestroyMainWindow();
        EngineTest::TearDown();
    }
};

// These need both an open archive and a valid listing: the cases enable them only when ZipFileName
// is non-empty and ListInvalid is 0.
constexpr USHORT ListingButtons[] = {IDM_DELETE, IDM_EXTRACT, IDM_VIEW};
// These need only an open archive, so they follow the add column: "/tmp/a.zip" with ListInvalid 1
// enables these but no ListingButtons entry.
constexpr USHORT ArchiveItems[] = {IDM_ADD, IDM_SELECT_ALL, IDM_DESELECT_ALL,
                                   IDM_VIEW_LAST_OUTPUT, IDM_CLOSE_ZIP};

TEST_F(WindowState, ButtonsFollowTheArchiveAndTheListing)
{
    struct StateCase {
        const char* zip;
        USHORT invalid;
        bool add;
        bool others;
    };
    // The last case, no archive with an invalid listing, shows that without an archive nothing is
    // enabled, whatever the flag says.
    const StateCase cases[] = {
        {"", 0, false, false},
        {"/tmp/a.zip", 1, true, false},
        {"/tmp/a.zip", 0, true, true},
        {"", 1, false, false},
    };
    for (const StateCase& c : cases) {
        std::strcpy(ZipFileName, c.zip);
        ListInvalid = c.invalid;
        UpdateButtons();
        EXPECT_EQ(ButtonEnabled(IDM_ADD), c.add) << c.zip << c.invalid;
        for (USHORT id : ListingButtons)
            EXPECT_EQ(ButtonEnabled(id), c.others) << id;
        UpdateMenuStates();
        for (USHORT id : ArchiveItems)
            EXPECT_EQ(MenuItemEnabled(id), c.add) << id;
        for (USHORT id : ListingButtons)
            EXPECT_EQ(MenuItemEnabled(id), c.others) << id;
        // IDM_SORT_DATE is in neither list, so it must stay enabled in every case.
        EXPECT_TRUE(MenuItemEnabled(IDM_SORT_DATE)) << "no other item changes";
    }
}

TEST_F(WindowState, TheCheckMarkMovesBetweenSortItems)
{
    EXPECT_TRUE(SetMenuItemChecked(IDM_SORT_DATE, TRUE));
    EXPECT_TRUE(MenuItemChecked(IDM_SORT_DATE));
    SetMenuItemChecked(IDM_SORT_DATE, FALSE);
    SetMenuItemChecked(IDM_SORT_EXTENSION, TRUE);
    EXPECT_FALSE(MenuItemChecked(IDM_SORT_DATE));
    EXPECT_TRUE(MenuItemChecked(IDM_SORT_EXTENSION));
    // SetMenuItemEnabled answers FALSE when no item carries the id.
    EXPECT_FALSE(SetMenuItemEnabled(4242, FALSE)) << "an item that does not exist";
}

TEST_F(WindowState, BusyStateSwitchesThePointer)
{
    SetBusy();
    EXPECT_EQ(Busy, 1);
    EXPECT_EQ(CurrentPointer, WaitPointer);
    ClearBusy();
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(CurrentPointer, ArrowPointer);
    EXPECT_TRUE(pmtest::shown().empty());
}

TEST_F(WindowState, PlacementIsStoredWithTheScreenSize)
{
    SavePlacement();
    LONG cx = 0;
    ULONG size = sizeof cx;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, ProfileApp, KeyCx, &cx, &size));
    EXPECT_EQ(cx, WinQuerySysValue(HWND_DESKTOP, SV_CXFULLSCREEN));
    SWP stored = {};
    size = sizeof stored;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, ProfileApp, KeySwpFrame, &stored, &size));
    // The profile call overwrites size with the byte count it returned, which must be exactly 18.
    EXPECT_EQ(size, 18u);
    SWP now = {};
    WinQueryWindowPos(FrameWindow, &now);
    EXPECT_EQ(stored.cx, now.cx);
    EXPECT_EQ(stored.cy, now.cy);
    EXPECT_EQ(stored.x, now.x);
    EXPECT_EQ(stored.y, now.y);
}

TEST_F(WindowState, APlacementThatCannotBeReadIsNotStored)
{
    HWND frame = FrameWindow;
    // A frame handle that names no window makes reading the position fail; the assert box is
    // answered No, and nothing may be stored.
    FrameWindow = 0x7FFF0002;
    pmtest::answerMessageBox(0).expectText("Assert in misc line 305").press(MBID_NO);
    SavePlacement();
    ULONG size = 0;
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, ProfileApp, KeySwpFrame, &size));
    // Restored so that TearDown destroys the real frame.
    FrameWindow = frame;
}

}  // namespace
