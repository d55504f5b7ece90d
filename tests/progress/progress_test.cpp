// The progress window as a user sees it: shown for slow commands with the archiver's own member
// lines, counts and totals, never for fast ones, gone when the command ends; the main window
// still refuses input meanwhile.
#include "progress_fixture.h"

#include "ids.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Six members in the order stored; the stand-in extractor reports them as pkunzip2 does.
const std::vector<FixtureMember> Six = {
    {"one.txt", 10, "2022-01-01 10:00"},   {"two.txt", 20, "2022-01-01 10:00"},
    {"three.txt", 30, "2022-01-01 10:00"}, {"docs/four.txt", 40, "2022-01-01 10:00"},
    {"five.txt", 50, "2022-01-01 10:00"},  {"six.txt", 60, "2022-01-01 10:00"},
};

std::vector<std::string> InflatingLines()
{
    std::vector<std::string> lines = {"pkunzip2 stand-in", "", "Searching ZIP: big.zip", ""};
    for (const FixtureMember& member : Six)
        lines.push_back("  Inflating: " + member.Path);
    return lines;
}

// The position (1-based) of a member in the order reported.
unsigned long PositionOf(const std::string& member)
{
    for (std::size_t i = 0; i < Six.size(); ++i)
        if (Six[i].Path == member)
            return i + 1;
    return 0;
}

}  // namespace

TEST_F(ProgressTest, SlowExtractionShowsMembersCountsAndTotalThenCloses)
{
    StartOn(Six);
    std::strcpy(PkunzipProgram, StandIn(InflatingLines(), 300).c_str());
    Watch();
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, Work() + "/out").check(IDC_EXTRACT_ALL)
        .check(IDC_EXTRACT_PATHNAMES, 1).press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    ASSERT_FALSE(sights.empty()) << "the progress window never showed";
    bool sawMember = false;
    for (const ProgressSight& sight : sights) {
        EXPECT_EQ(sight.Title, "Progress");
        EXPECT_EQ(sight.Action, "Extracting from " + zip);
        unsigned long done = CountDone(sight.Count);
        EXPECT_EQ(sight.Count, std::to_string(done) + " of 6 members");
        EXPECT_TRUE(sight.BarShown);
        EXPECT_EQ(sight.BarLimit, 6);
        EXPECT_EQ(sight.BarValue, static_cast<LONG>(done));
        EXPECT_TRUE(sight.StopEnabled);
        if (done == 0) {
            EXPECT_EQ(sight.Member, "Starting...");
        } else {
            EXPECT_EQ(PositionOf(sight.Member), done) << sight.Member << " at " << sight.Count;
            sawMember = true;
        }
    }
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(windowGoneAfterCommand);
    EXPECT_EQ(FindProgressWindow(), NULLHANDLE);
    EXPECT_EQ(ExitCode, 0);
    EXPECT_EQ(Busy, 0);
}

TEST_F(ProgressTest, FastCommandsShowNothing)
{
    StartOn(Six);
    Watch();
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, Work() + "/out").check(IDC_EXTRACT_ALL)
        .check(IDC_EXTRACT_PATHNAMES, 1).press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    ChooseMenu(IDM_SORT_NAME);
    Settle();
    EXPECT_TRUE(fs::exists(Work() + "/out/docs/four.txt"));
    EXPECT_EQ(Lines().size(), Six.size());
    EXPECT_TRUE(sights.empty()) << "the window showed: " << sights.front().Action;
}

// Adding names no total in advance: the count stands alone, with no bar, and the last phase,
// writing the ZIP file, is shown as such.
TEST_F(ProgressTest, SlowAddCountsFilesAndShowsTheWritingPhase)
{
    StartOn(Six);
    std::strcpy(PkzipProgram, StandIn({"Updating ZIP: big.zip", "     adding: a.txt  (deflated 50%)",
                                       "     adding: b.txt  (stored 0%)", "Writing the ZIP file ...",
                                       "", ""}, 300).c_str());
    // The listing that follows the add is the real one.
    Watch([](HWND) { std::strcpy(PkzipProgram, "pkzip2"); });
    pmtest::answerDialog(IDD_ADD).setText(IDC_ADD_NAME, "*.txt").press(DID_OK_BUTTON);
    ChooseMenu(IDM_ADD);
    Settle();
    ASSERT_FALSE(sights.empty());
    std::vector<std::string> members;
    for (const ProgressSight& sight : sights) {
        EXPECT_EQ(sight.Action, "Adding to " + zip);
        EXPECT_FALSE(sight.BarShown);
        if (members.empty() || members.back() != sight.Member + " / " + sight.Count)
            members.push_back(sight.Member + " / " + sight.Count);
    }
    EXPECT_EQ(members.back(), "Writing the ZIP file / 2 files");
    EXPECT_NE(std::find(members.begin(), members.end(), "b.txt / 2 files"), members.end())
        << members.front();
}

TEST_F(ProgressTest, MainWindowRefusesClicksAndKeysWhileTheWindowIsUp)
{
    StartOn(Six);
    std::strcpy(PkunzipProgram, StandIn(InflatingLines(), 250).c_str());
    Watch([this](HWND) {
        ClickLine(1);
        PressKey(Qt::Key_Slash, Qt::ControlModifier, Widget(MainListBox));
        PressKey(Qt::Key_A, Qt::ControlModifier, Widget(MainListBox));
    }, 1);
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, Work() + "/out").check(IDC_EXTRACT_ALL)
        .press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    ASSERT_FALSE(sights.empty());
    EXPECT_TRUE(SelectedLines().empty());
    // Once the command is over the same click selects, as always.
    ClickLine(1);
    Settle();
    EXPECT_EQ(SelectedLines(), std::vector<LONG>{1});
}

// Help works while the command runs: the help window is no part of what the busy state refuses.
TEST_F(ProgressTest, HelpButtonShowsTheProgressPanelWhileTheCommandRuns)
{
    StartOn(Six);
    std::strcpy(PkunzipProgram, StandIn(InflatingLines(), 200).c_str());
    Watch([this](HWND window) {
        QTest::mouseClick(Widget(WinWindowFromID(window, IDC_PROGRESS_HELP)), Qt::LeftButton);
    });
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, Work() + "/out").check(IDC_EXTRACT_ALL)
        .press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    ASSERT_FALSE(sights.empty());
    pmtest::pumpUntil([this] { return !HelpHeading().empty(); }, 3000);
    EXPECT_EQ(HelpHeading(), PanelTitle(PANEL_PROGRESS));
    EXPECT_EQ(ExitCode, 0) << "the command ran to its end";
}

// The total comes from the listing where the command's members are known beforehand.
struct TotalCase {
    const char* Name;
    std::vector<int> Selected;
    USHORT Command;
    bool Extractor;             // the stand-in plays pkunzip2, else pkzip2
    std::vector<std::string> Lines;
    const char* Action;
    LONG Total;                 // 0: none known, no bar
};

void PrintTo(const TotalCase& c, std::ostream* out) { *out << c.Name; }

const TotalCase TotalCases[] = {
    {"ExtractSelected", {1, 2, 3}, IDM_EXTRACT, true,
     {"  Inflating: two.txt", "  Inflating: three.txt", "  Inflating: docs/four.txt"}, "Extracting from ", 3},
    {"ExtractTypedFiles", {}, IDM_EXTRACT, true, {"  Inflating: one.txt", "  Inflating: two.txt"},
     "Extracting from ", 0},
    {"DeleteSelected", {0, 5}, IDM_DELETE, false,
     {"Updating ZIP: big.zip", "   deleting: one.txt", "   deleting: six.txt", "Writing the ZIP file ..."},
     "Deleting from ", 2},
};

class TotalTest : public ProgressTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(TotalTest, TheCountHasTheTotalWhereItIsKnown)
{
    const TotalCase& c = GetParam();
    StartOn(Six);
    for (int line : c.Selected)
        ClickLine(line);
    std::vector<std::string> lines = c.Lines;
    lines.push_back("");
    std::string slow = StandIn(lines, 350);
    std::strcpy(c.Extractor ? PkunzipProgram : PkzipProgram, slow.c_str());
    // The listing that follows a delete is the real one.
    Watch([](HWND) { std::strcpy(PkzipProgram, "pkzip2"); });
    if (c.Command == IDM_EXTRACT) {
        auto& answer = pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, Work() + "/out");
        if (c.Selected.empty())
            answer.check(IDC_EXTRACT_FILES).setText(IDC_EXTRACT_SPEC, "*.txt");
        answer.press(DID_OK_BUTTON);
    } else {
        pmtest::answerDialog(IDD_DELETE).press(DID_OK_BUTTON);
    }
    ChooseMenu(c.Command);
    Settle();
    ASSERT_FALSE(sights.empty());
    unsigned long most = 0;
    for (const ProgressSight& sight : sights) {
        EXPECT_EQ(sight.Action.rfind(c.Action, 0), 0u) << sight.Action;
        unsigned long done = CountDone(sight.Count);
        most = std::max(most, done);
        bool one = c.Total != 0 ? c.Total == 1 : done == 1;
        std::string expected = std::to_string(done) + (c.Total != 0 ? " of " + std::to_string(c.Total) : "")
                               + (one ? " member" : " members");
        EXPECT_EQ(sight.Count, expected);
        EXPECT_EQ(sight.BarShown, c.Total != 0);
        if (c.Total != 0) {
            EXPECT_EQ(sight.BarLimit, c.Total);
        }
    }
    EXPECT_GE(most, 1u);
}

INSTANTIATE_TEST_SUITE_P(Commands, TotalTest, ::testing::ValuesIn(TotalCases),
                         [](const auto& info) { return std::string(info.param.Name); });
