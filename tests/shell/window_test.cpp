// The main window as a user sees it: title forms, and buttons and menu items in each state.
#include "shell_fixture.h"

#include "ids.h"
#include "win.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Every title form starts with this prefix.
const std::string Prefix = "VESKA - ";

}  // namespace

TEST_F(ShellTest, TitleShowsTheFullPathWhenThereIsRoomAndAShortenedOneWhenNarrow)
{
    WritePastFirstRun();
    // The directories make the full path too long for the narrow width used below.
    fs::path deep = root / "work" / "a-rather-long-directory" / "and-another-one";
    fs::create_directories(deep);
    std::string archive = MakeArchive("three.zip", ThreeMembers);
    fs::rename(archive, deep / "three.zip");
    ASSERT_EQ(Start({(deep / "three.zip").string()}), 1);
    Resize(1200, 400);
    // At 1200 wide the whole path fits and is shown unchanged.
    EXPECT_EQ(Title(), Prefix + (deep / "three.zip").string());
    Resize(480, 400);
    std::string narrow = Title();
    // At 480 wide the title keeps the prefix and the file name. Here "three.zip" is 9 characters,
    // hence size - 9. The path between them is replaced by "...", so the title comes out shorter
    // than the full form.
    EXPECT_EQ(narrow.rfind(Prefix, 0), 0u) << narrow;
    EXPECT_NE(narrow.find("..."), std::string::npos) << narrow;
    EXPECT_EQ(narrow.substr(narrow.size() - 9), "three.zip") << narrow;
    EXPECT_LT(narrow.size(), Prefix.size() + (deep / "three.zip").string().size());
}

TEST_F(ShellTest, TitleKeepsItsTextWhenNoShortenedFormFits)
{
    WritePastFirstRun();
    MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    Resize(900, 400);
    std::string wide = Title();
    // Eight character heights leave no room for any shortened form. The title is then left as it
    // was, not cut further.
    Resize(8 * CharHeight, 400);
    EXPECT_EQ(Title(), wide);
}

TEST_F(ShellTest, MinimizedTitleShowsTheBareFileNameAndRestoringBringsThePathBack)
{
    WritePastFirstRun();
    std::string archive = MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    Resize(1000, 400);
    // A minimized window shows only the bare file name. Restoring brings the full path back.
    WinSetWindowPos(FrameWindow, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
    Settle();
    EXPECT_EQ(Title(), "VESKA - three.zip");
    WinSetWindowPos(FrameWindow, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE);
    Settle();
    EXPECT_EQ(Title(), Prefix + archive);
}

TEST_F(ShellTest, RelativeArchiveNameBecomesTheFullNameWithoutRecasing)
{
    WritePastFirstRun();
    fs::create_directories(root / "work" / "Sub");
    std::string archive = MakeArchive("Mixed.ZIP", ThreeMembers);
    // "Sub/../Mixed.ZIP" is resolved to the archive's full name under work. The case of
    // "Mixed.ZIP" is kept.
    ASSERT_EQ(Start({"Sub/../Mixed.ZIP"}), 1);
    Resize(1000, 400);
    EXPECT_EQ(std::string(ZipFileName), archive);
    EXPECT_EQ(Title(), Prefix + archive);
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(ShellTest, ListBoxFollowsTheClientAndVanishesWhenTheClientIsTooSmall)
{
    WritePastFirstRun();
    ASSERT_EQ(Start(), 1);
    Resize(600, 400);
    RECTL client = {};
    WinQueryWindowRect(ClientWindow, &client);
    SWP box = {};
    WinQueryWindowPos(MainListBox, &box);
    // The list box keeps a one-character margin on each side. It starts three character heights
    // above the client's bottom and ends half a character height below its top.
    EXPECT_EQ(box.x, CharWidth);
    EXPECT_EQ(box.y, 3 * CharHeight);
    EXPECT_EQ(box.cx, client.xRight - 2 * CharWidth);
    EXPECT_EQ(box.cy, client.yTop - 3 * CharHeight - CharHeight / 2);
    // A client smaller than those margins leaves the list box with no positive width or height.
    // Growing the window again restores both.
    Resize(CharWidth, 2 * CharHeight);
    WinQueryWindowPos(MainListBox, &box);
    EXPECT_LE(std::min<int>(box.cx, box.cy), 0);
    Resize(600, 400);
    WinQueryWindowPos(MainListBox, &box);
    EXPECT_GT(box.cx, 0);
    EXPECT_GT(box.cy, 0);
}

// Which commands are enabled with no archive, with a listed one and with one whose
// listing failed.
struct StateCase {
    const char* Name;
    // Listed only counts when Archive is true. With Archive false, no file is opened at all.
    bool Archive;
    bool Listed;
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.Name; }

class StateTest : public ShellTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTest, ButtonsAndMenuItemsFollowTheArchiveAndItsListing)
{
    WritePastFirstRun();
    std::vector<std::string> args;
    if (GetParam().Archive && GetParam().Listed) {
        MakeArchive("three.zip", ThreeMembers);
        args = {"three.zip"};
    } else if (GetParam().Archive) {
        // A file that is not a ZIP makes the listing fail. The Error dialog it raises is answered
        // before Start.
        std::ofstream(root / "work" / "broken.zip") << "this is no ZIP file at all";
        pmtest::answerDialog(IDD_ERROR).press(DID_OK);
        args = {"broken.zip"};
    }
    ASSERT_EQ(Start(args), 1);
    bool archive = GetParam().Archive;
    bool listed = archive && GetParam().Listed;
    // Add needs only an open archive. Delete, Extract and View also need a listing that succeeded.
    EXPECT_EQ(ButtonEnabled(IDM_ADD), archive);
    for (USHORT button : {IDM_DELETE, IDM_EXTRACT, IDM_VIEW})
        EXPECT_EQ(ButtonEnabled(button), listed) << button;
    EXPECT_EQ(MenuItemEnabled(IDM_ACTIONS_MENU, IDM_ADD), archive);
    for (USHORT item : {IDM_DELETE, IDM_EXTRACT, IDM_VIEW})
        EXPECT_EQ(MenuItemEnabled(IDM_ACTIONS_MENU, item), listed) << item;
    for (USHORT item : {IDM_SELECT_ALL, IDM_DESELECT_ALL, IDM_CLOSE_ZIP})
        EXPECT_EQ(MenuItemEnabled(IDM_FILE_MENU, item), archive) << item;
    EXPECT_EQ(MenuItemEnabled(IDM_OPTIONS_MENU, IDM_VIEW_LAST_OUTPUT), archive);
    // New, Open, About and the sort items stay enabled in every state.
    for (USHORT item : {IDM_NEW_ZIP, IDM_OPEN_ZIP, IDM_ABOUT})
        EXPECT_TRUE(MenuItemEnabled(IDM_FILE_MENU, item)) << item;
    EXPECT_TRUE(MenuItemEnabled(IDM_OPTIONS_MENU, IDM_SORT_SIZE));
}

INSTANTIATE_TEST_SUITE_P(ArchiveStates, StateTest,
                         ::testing::Values(StateCase{"NoArchive", false, false},
                                           StateCase{"Listed", true, true},
                                           StateCase{"ListingFailed", true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ShellTest, FailedListingShowsTheErrorDialogWithTheArchiversExplanation)
{
    WritePastFirstRun();
    // The failed listing shows exactly one dialog and leaves the list empty. The busy state ends
    // afterwards.
    std::ofstream(root / "work" / "broken.zip") << "this is no ZIP file at all";
    pmtest::answerDialog(IDD_ERROR).expectText("Error").press(DID_OK);
    ASSERT_EQ(Start({"broken.zip"}), 1);
    ASSERT_EQ(pmtest::shown().size(), 1u);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Busy, 0) << "the pointer is the arrow again";
}

TEST_F(ShellTest, MenuBarHoldsEveryItemWithItsTextAndAcceleratorText)
{
    WritePastFirstRun();
    ASSERT_EQ(Start(), 1);
    HWND menu = WinWindowFromID(FrameWindow, FID_MENU);
    struct ItemText {
        USHORT Id;
        const char* Text;
    };
    // In each text, "~" marks the mnemonic letter and the tab separates the accelerator text shown
    // at the right.
    const ItemText items[] = {
        {IDM_FILE_MENU, "~File"}, {IDM_NEW_ZIP, "~New Zip...\tCtrl+N"},
        {IDM_OPEN_ZIP, "~Open Zip...\tCtrl+O"}, {IDM_CLOSE_ZIP, "~Close Zip...\tCtrl+C"},
        {IDM_SELECT_ALL, "~Select all\tCtrl+/"}, {IDM_DESELECT_ALL, "De~select all\tCtrl+\\"},
        {SC_CLOSE, "E~xit\tAlt+F4"}, {IDM_ABOUT, "~About VESKA..."},
        {IDM_ACTIONS_MENU, "~Actions"}, {IDM_ADD, "~Add...\tCtrl+A"},
        {IDM_DELETE, "~Delete...\tCtrl+D"}, {IDM_EXTRACT, "~Extract...\tCtrl+E"},
        {IDM_VIEW, "~View...\tCtrl+V"}, {IDM_OPTIONS_MENU, "~Options"},
        {IDM_SORT_DATE, "Sort by d~ate"}, {IDM_SORT_EXTENSION, "Sort by ~extension"},
        {IDM_SORT_NAME, "Sort by ~name"}, {IDM_SORT_ORIGINAL, "Sort by ~original order"},
        {IDM_SORT_SIZE, "Sort by ~size"}, {IDM_CONFIGURATION, "~Configuration..."},
        {IDM_DEFAULTS, "~Defaults..."}, {IDM_INSTALL, "~Install..."},
        {IDM_PROGRAM_LOCATIONS, "~Program locations..."},
        {IDM_VIEW_LAST_OUTPUT, "~View last output..."}, {IDM_HELP_MENU, "~Help"},
        {IDM_HELP_FOR_VESKA, "Help for ~VESKA...\tF1"}, {IDM_HELP_FOR_HELP, "~Help for help..."},
        {IDM_KEYS_HELP, "~Keys help..."}, {IDM_HELP_INDEX, "Help ~index..."},
    };
    for (const ItemText& item : items) {
        char text[64] = {};
        // The buffer size is passed as the longest text the menu may copy. Every expected string
        // is shorter than 64.
        WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(item.Id, sizeof text), MPFROMP(text));
        EXPECT_STREQ(text, item.Text) << item.Id;
    }
}

TEST_F(ShellTest, ExitFromTheFileMenuEndsTheProgramAndStoresTheSettings)
{
    WritePastFirstRun();
    ASSERT_EQ(Start(), 1);
    running = false;
    // Exit is chosen from the menu, then the message loop runs until the close has been handled.
    // Only after that is the stored frame position checked.
    ChooseMenu(SC_CLOSE);
    MessageLoop();
    EXPECT_TRUE(ProfileHas(KeySwpFrame));
    Shutdown();
}
