// The command table through the menu and the accelerators: sorting, selecting, closing, and the busy filter.
#include "shell_fixture.h"

#include "ids.h"
#include "win.h"
#include "winstate.h"

#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using NameList = std::vector<std::string>;

// Command is the sort menu id chosen; Order is the member names Names must return afterwards.
struct SortCase {
    const char* Name;
    USHORT Command;
    NameList Order;
};

// ThreeMembers: b.txt 300 bytes 2021, a.dat 100 bytes 2023, c.bin 200 bytes 2022.
const SortCase SortCases[] = {
    {"Original", IDM_SORT_ORIGINAL, {"b.txt", "a.dat", "c.bin"}},
    {"Name", IDM_SORT_NAME, {"a.dat", "b.txt", "c.bin"}},
    {"Extension", IDM_SORT_EXTENSION, {"c.bin", "a.dat", "b.txt"}},
    {"DateNewestFirst", IDM_SORT_DATE, {"a.dat", "c.bin", "b.txt"}},
    {"SizeLargestFirst", IDM_SORT_SIZE, {"b.txt", "c.bin", "a.dat"}},
};

void PrintTo(const SortCase& c, std::ostream* out) { *out << c.Name; }

}  // namespace

class SortTest : public ShellTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortTest, SortCommandListsInItsOrderAndMovesTheCheckMark)
{
    OptionsRecord options = DistributionDefaults;
    // The stored order always differs from the one chosen (Date for the Name case, Name for all
    // others), so the check mark has to move.
    options.SortCommand = GetParam().Command == IDM_SORT_NAME ? IDM_SORT_DATE : IDM_SORT_NAME;
    WritePastFirstRun(options);
    MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    // Before the choice, exactly one sort item is checked: the stored one.
    EXPECT_EQ(CheckedSortItems(), std::vector<USHORT>{options.SortCommand});
    ChooseMenu(GetParam().Command);
    Settle();
    // Worked case Extension: bin, dat, txt gives c.bin, a.dat, b.txt; SizeLargestFirst gives 300,
    // 200, 100 bytes.
    EXPECT_EQ(Names(), GetParam().Order);
    EXPECT_EQ(CheckedSortItems(), std::vector<USHORT>{GetParam().Command});
}

INSTANTIATE_TEST_SUITE_P(EachOrder, SortTest, ::testing::ValuesIn(SortCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ShellTest, StoredSortOrderIsCheckedAndUsedAtStartUp)
{
    OptionsRecord options = DistributionDefaults;
    options.SortCommand = IDM_SORT_SIZE;
    WritePastFirstRun(options);
    MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    EXPECT_EQ(CheckedSortItems(), std::vector<USHORT>{IDM_SORT_SIZE});
    // The stored Size order is applied at start-up: b.txt 300, c.bin 200, a.dat 100 bytes.
    EXPECT_EQ(Names(), (NameList{"b.txt", "c.bin", "a.dat"}));
}

TEST_F(ShellTest, SortWithoutArchiveOnlyMovesTheCheckAndTheNextArchiveIsListedThatWay)
{
    WritePastFirstRun();
    std::string archive = MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start(), 1);
    // With no archive open, choosing a sort order only moves the check; the listing stays empty.
    ChooseMenu(IDM_SORT_SIZE);
    Settle();
    EXPECT_EQ(CheckedSortItems(), std::vector<USHORT>{IDM_SORT_SIZE});
    EXPECT_TRUE(Lines().empty());
    // Ctrl+N opens the New dialog; naming the existing archive opens it, listed in the Size order
    // chosen before.
    pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, archive).press(DID_OK);
    PressKey(Qt::Key_N, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Names(), (NameList{"b.txt", "c.bin", "a.dat"}));
}

TEST_F(ShellTest, ChoosingTheOrderInForceListsTheArchiveAgain)
{
    WritePastFirstRun();
    std::string archive = MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    ASSERT_EQ(Names().size(), 3u);
    // The archive on disk is changed after it was listed; the four names expected show that
    // choosing the current order reads the archive again.
    MakeArchive("three.zip", {{"d.txt", 10, "2020-05-05 05:05"}});
    ChooseMenu(IDM_SORT_ORIGINAL);
    Settle();
    EXPECT_EQ(Names(), (NameList{"b.txt", "a.dat", "c.bin", "d.txt"}));
}

TEST_F(ShellTest, SelectAllAndDeselectAllByTheirKeys)
{
    WritePastFirstRun();
    MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    PressKey(Qt::Key_Slash, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(SelectedLines(), (std::vector<LONG>{0, 1, 2}));
    PressKey(Qt::Key_Backslash, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(SelectedLines().empty());
}

TEST_F(ShellTest, SelectAllFromTheMenuOnALongListingSelectsEveryLine)
{
    WritePastFirstRun();
    std::vector<FixtureMember> many;
    // 400 members, sizes 0 to 399, all with the same date.
    for (int i = 0; i < 400; ++i)
        many.push_back({"m" + std::to_string(i) + ".txt", i, "2022-02-02 02:02"});
    MakeArchive("many.zip", many);
    ASSERT_EQ(Start({"many.zip"}), 1);
    ASSERT_EQ(Lines().size(), 400u);
    ChooseMenu(IDM_SELECT_ALL);
    Settle();
    // Every one of the 400 lines must be selected, not just part of the listing.
    EXPECT_EQ(SelectedLines().size(), 400u);
    ChooseMenu(IDM_DESELECT_ALL);
    Settle();
    EXPECT_TRUE(SelectedLines().empty());
}

TEST_F(ShellTest, SelectAllOnAnEmptyListDoesNothing)
{
    WritePastFirstRun();
    // missing.zip does not exist; start-up still returns 1 with an empty listing.
    ASSERT_EQ(Start({"missing.zip"}), 1);
    ChooseMenu(IDM_SELECT_ALL);
    Settle();
    EXPECT_TRUE(Lines().empty());
    // Select All on an empty list shows no dialog.
    EXPECT_TRUE(pmtest::shown().empty());
}

TEST_F(ShellTest, CtrlCClosesTheArchive)
{
    WritePastFirstRun();
    MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    // Closing resets the title to the bare program title, clears ZipFileName and disables every
    // archive command as a button and as a menu item.
    PressKey(Qt::Key_C, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Title(), "VESKA");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(std::string(ZipFileName), "");
    for (USHORT button : {IDM_ADD, IDM_DELETE, IDM_EXTRACT, IDM_VIEW})
        EXPECT_FALSE(ButtonEnabled(button)) << button;
    for (USHORT item : {IDM_ADD, IDM_DELETE, IDM_EXTRACT, IDM_VIEW})
        EXPECT_FALSE(MenuItemEnabled(IDM_ACTIONS_MENU, item)) << item;
    EXPECT_FALSE(MenuItemEnabled(IDM_FILE_MENU, IDM_CLOSE_ZIP));
}

TEST_F(ShellTest, CloseZipWithNoArchiveSetsTheTitleAndLeavesButtonsDisabled)
{
    WritePastFirstRun();
    ASSERT_EQ(Start(), 1);
    WinSetWindowText(FrameWindow, "something else");
    // WM_COMMAND is posted directly as a menu command, so Close runs even with no archive open; it
    // must still reset the title over the text set just before.
    WinPostMsg(FrameWindow, WM_COMMAND, MPFROMSHORT(IDM_CLOSE_ZIP), MPFROM2SHORT(CMDSRC_MENU, 0));
    Settle();
    EXPECT_EQ(Title(), "VESKA");
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(ButtonEnabled(IDM_ADD));
}

TEST_F(ShellTest, CancelledNewLeavesArchiveTitleAndListingAsTheyWere)
{
    WritePastFirstRun();
    MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    std::string title = Title();
    pmtest::answerDialog(IDD_NEW).press(DID_CANCEL);
    ChooseMenu(IDM_NEW_ZIP);
    Settle();
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(Names().size(), 3u);
    // Only the New dialog was shown; the cancel raised nothing further.
    EXPECT_EQ(pmtest::shown().size(), 1u);
}

// The listing runs a real pkzip2; the keys and the click that wait behind its command in the
// queue arrive while it runs and must come to nothing.
TEST_F(ShellTest, KeysAndClicksDuringAnArchiverCommandAreDiscarded)
{
    WritePastFirstRun();
    MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    // Sorting runs the archiver; the key, click and key below are queued behind its command before
    // Settle lets any of them run.
    ChooseMenu(IDM_SORT_NAME);
    PressKey(Qt::Key_C, Qt::ControlModifier);
    ClickLine(0);
    PressKey(Qt::Key_Slash, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Names(), (NameList{"a.dat", "b.txt", "c.bin"})) << "the command itself ran";
    EXPECT_NE(std::string(ZipFileName), "") << "Ctrl+C reached the program while busy";
    EXPECT_TRUE(SelectedLines().empty()) << "a click or Ctrl+/ reached the list while busy";
    // Once idle, the same input works.
    ClickLine(1);
    Settle();
    EXPECT_EQ(SelectedLines(), std::vector<LONG>{1});
}

namespace {

// A private window class and message whose only purpose is to call ClearBusy when the message is
// processed, so the busy state ends at a known point in the queue.
const char BusyEndClass[] = "ShellTestBusyEnd";
constexpr USHORT WM_ENDBUSY = 0x1F01;

// WM_ENDBUSY ends the busy state and returns 0; every other message goes to the default window
// procedure.
MRESULT BUSYENDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_ENDBUSY) {
        ClearBusy();
        return MRFROMSHORT(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

TEST_F(ShellTest, MainLoopDiscardsKeysAndClicksWhileBusy)
{
    WritePastFirstRun();
    MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    WinRegisterClass(hab, BusyEndClass, BUSYENDPROC, 0, 0);
    // The window sits under HWND_OBJECT, so it is never shown and only receives the posted
    // message.
    HWND ender = WinCreateWindow(HWND_OBJECT, BusyEndClass, "", 0, 0, 0, 0, 0, NULLHANDLE,
                                 HWND_BOTTOM, 0, nullptr, nullptr);
    SetBusy();
    PressKey(Qt::Key_C, Qt::ControlModifier);
    ClickLine(2);
    WinPostMsg(ender, WM_ENDBUSY, MPVOID, MPVOID);
    ClickLine(0);
    running = false;
    // SC_CLOSE is posted after every input, so the loop ends only once all of them have been
    // processed.
    WinPostMsg(FrameWindow, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, 0));
    MessageLoop();
    EXPECT_NE(std::string(ZipFileName), "") << "Ctrl+C reached the program while busy";
    EXPECT_EQ(SelectedLines(), std::vector<LONG>{0}) << "only the click after the busy state counts";
    Shutdown();
}

// Command is the menu id chosen; Dialog is the only dialog id that command may open.
struct DialogCommand {
    const char* Name;
    USHORT Command;
    USHORT Dialog;
};

void PrintTo(const DialogCommand& c, std::ostream* out) { *out << c.Name; }

class DialogCommandTest : public ShellTest, public ::testing::WithParamInterface<DialogCommand> {};

TEST_P(DialogCommandTest, MenuCommandOpensItsDialogAndCancellingChangesNothing)
{
    WritePastFirstRun();
    MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    std::string title = Title();
    pmtest::answerDialog(GetParam().Dialog).press(DID_CANCEL);
    ChooseMenu(GetParam().Command);
    Settle();
    ASSERT_EQ(pmtest::shown().size(), 1u);
    EXPECT_EQ(pmtest::shown()[0].id, GetParam().Dialog);
    EXPECT_EQ(Title(), title);
    // Cancelling leaves the title and the three-member listing unchanged.
    EXPECT_EQ(Names().size(), 3u);
}

// One instance for each of seven menu commands, each paired with the dialog it must open.
INSTANTIATE_TEST_SUITE_P(
    SettingsAndAbout, DialogCommandTest,
    ::testing::Values(DialogCommand{"About", IDM_ABOUT, IDD_ABOUT},
                      DialogCommand{"Configuration", IDM_CONFIGURATION, IDD_CONFIG},
                      DialogCommand{"Defaults", IDM_DEFAULTS, IDD_DEFAULTS},
                      DialogCommand{"Install", IDM_INSTALL, IDD_INSTALL},
                      DialogCommand{"ProgramLocations", IDM_PROGRAM_LOCATIONS, IDD_LOCATIONS},
                      DialogCommand{"OpenZip", IDM_OPEN_ZIP, IDD_FILEOPEN},
                      DialogCommand{"NewZip", IDM_NEW_ZIP, IDD_NEW}),
    [](const auto& info) { return std::string(info.param.Name); });
