// Stop and Esc in the progress window: the archiver is asked to end (and ended after a grace
// period when it does not), and the user is told "Stopped" instead of an exit code.
#include "progress_fixture.h"

#include "cmd.h"
#include "ids.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const std::vector<FixtureMember> Two = {
    {"one.txt", 10, "2022-01-01 10:00"},
    {"two.txt", 20, "2022-01-01 10:00"},
};

// More lines than a test waits for: only a stop ends the stand-in in time.
std::vector<std::string> EndlessInflating()
{
    std::vector<std::string> lines = {"pkunzip2 stand-in", ""};
    for (int i = 0; i < 60; ++i)
        lines.push_back("  Inflating: member" + std::to_string(i) + ".txt");
    return lines;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

std::size_t OutputLineCount()
{
    std::size_t count = 0;
    for (OutputLine* line = OutputLines.Head; line != nullptr; line = line->Next)
        ++count;
    return count;
}

}  // namespace

struct StopCase {
    const char* Name;
    bool Esc;          // Esc in the window instead of a click on Stop
    bool IgnoreEnd;    // the archiver does not end when asked
    const char* Mark;  // what the archiver left: it was asked to end
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.Name; }

class StopTest : public ProgressTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StoppedCommandEndsAndTheUserIsToldSo)
{
    const StopCase& c = GetParam();
    StartOn(Two);
    std::strcpy(PkunzipProgram, StandIn(EndlessInflating(), 100, c.IgnoreEnd).c_str());
    Watch([this, &c](HWND window) { c.Esc ? PressEsc(window) : ClickStop(window); }, 2);
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, Work() + "/out").check(IDC_EXTRACT_ALL)
        .press(DID_OK_BUTTON);
    pmtest::answerMessageBox(0).expectText("Stopped.").expectText("Every file extracted before the stop is complete.")
        .press(MBID_OK);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    ASSERT_FALSE(sights.empty());
    // An archiver that keeps running leaves the window up, saying that it is stopping.
    if (c.IgnoreEnd) {
        EXPECT_FALSE(sights.back().StopEnabled);
    }
    EXPECT_EQ(Slurp(StandInMark()), c.Mark);
    EXPECT_LT(OutputLineCount(), EndlessInflating().size()) << "the archiver ran to its end";
    EXPECT_EQ(FindProgressWindow(), NULLHANDLE);
    EXPECT_EQ(Busy, 0);
    for (const pmtest::Shown& shown : pmtest::shown())
        EXPECT_EQ(shown.text.find("Error"), std::string::npos) << shown.text;
}

const StopCase StopCases[] = {
    {"StopButton", false, false, "terminated"},
    {"EscKey", true, false, "terminated"},
    {"ArchiverIgnoresTheRequest", false, true, ""},
};

INSTANTIATE_TEST_SUITE_P(Ways, StopTest, ::testing::ValuesIn(StopCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// View Next runs its command while the View window is up and modal: Stop still takes the click.
TEST_F(ProgressTest, ViewNextCanBeStoppedFromItsProgressWindow)
{
    StartOn(Two);
    ClickLine(0);
    ClickLine(1);
    std::vector<std::string> view = {"pkunzip2 stand-in", "", "", "Searching ZIP: big.zip", "",
                                     "Extracting: two.txt", ""};
    for (int i = 0; i < 60; ++i)
        view.push_back("line " + std::to_string(i) + " of the member");
    std::string slow = StandIn(view, 100);
    HWND owner = NULLHANDLE;
    HWND viewWindow = NULLHANDLE;
    Watch([this, &owner](HWND window) {
        owner = WinQueryWindow(window, QW_OWNER);
        ClickStop(window);
    });
    pmtest::answerDialog(IDD_VIEW_SELECTION).check(IDC_VIEW_SELECTED).press(DID_OK_BUTTON);
    pmtest::answerDialog(IDD_VIEW_WINDOW)
        .run([&slow, &viewWindow](HWND dialog) {
            viewWindow = dialog;
            std::strcpy(PkunzipProgram, slow.c_str());
        })
        .press(IDC_VIEW_NEXT);
    pmtest::answerMessageBox(0).expectText("Stopped.").press(MBID_OK);
    pmtest::answerDialog(IDD_VIEW_WINDOW).press(DID_OK_BUTTON);
    ChooseMenu(IDM_VIEW);
    Settle();
    ASSERT_FALSE(sights.empty());
    EXPECT_EQ(sights.front().Action.rfind("Viewing a member of /", 0), 0u) << sights.front().Action;
    EXPECT_EQ(sights.front().Action.substr(sights.front().Action.size() - 7), "big.zip");
    // The View window is modal: the progress window is its own, or the View window's loop would
    // keep the Stop button from a real click.
    EXPECT_EQ(owner, viewWindow);
    EXPECT_TRUE(sights.front().BarShown);
    EXPECT_EQ(sights.front().BarLimit, 1);
    EXPECT_EQ(Slurp(StandInMark()), "terminated");
    EXPECT_LT(OutputLineCount(), view.size());
    EXPECT_EQ(Busy, 0);
}

// A listing is a command too: its members are counted as they come, and stopping it leaves
// the list empty, as a listing that failed does.
TEST_F(ProgressTest, StoppedListingCountsItsMembersAndLeavesTheListEmpty)
{
    StartOn(Two);
    std::vector<std::string> listing = {"pkzip2 stand-in", "", "Listing ZIP: big.zip", "",
                                        "Length  Method   Size  Ratio   Date    Time    CRC-32  Attr  Name",
                                        " ------  ------  ------  ----  --------  -----  --------  ----  ----"};
    for (int i = 0; i < 60; ++i)
        listing.push_back("     10  Stored      10   0%  01-01-22  10:00  12345678 ---- dir/member"
                          + std::to_string(i) + ".txt");
    std::strcpy(PkzipProgram, StandIn(listing, 100).c_str());
    Watch([this](HWND window) { ClickStop(window); }, 3);
    pmtest::answerMessageBox(0).expectText("Stopped.").expectText("The list of the ZIP file was not read.")
        .press(MBID_OK);
    ChooseMenu(IDM_SORT_NAME);
    Settle();
    ASSERT_FALSE(sights.empty());
    // Once Stop is clicked the member line says so; a slow machine may show that more than once.
    auto running = std::find_if(sights.rbegin(), sights.rend(),
                                [](const ProgressSight& s) { return s.Member != "Stopping..."; });
    ASSERT_NE(running, sights.rend());
    const ProgressSight& last = *running;
    EXPECT_EQ(last.Action, "Listing " + zip);
    unsigned long done = CountDone(last.Count);
    EXPECT_EQ(last.Count, std::to_string(done) + " members");
    EXPECT_EQ(last.Member, "dir/member" + std::to_string(done - 1) + ".txt");
    EXPECT_FALSE(last.BarShown);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(ListInvalid, 1);
    EXPECT_EQ(Slurp(StandInMark()), "terminated");
}
