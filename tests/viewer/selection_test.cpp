// Choosing what to view: the View dialog, selected members in order, typed names, refusals, the double click.
#include "view_fixture.h"

#include "cmd.h"
#include "ids.h"
#include "list.h"
#include "view.h"

#include <cctype>
#include <filesystem>

namespace {

const std::vector<MemberBytes> FourMembers = {
    {"docs/one.txt", "first member\n"},
    {"two.txt", "second member\n"},
    {"three.txt", "third member\n"},
    {"four.txt", "fourth member\n"},
};

// What one View window shows: its title, its text and whether View Next is offered.
struct Expected {
    std::string Title;
    std::string Text;
    bool NextEnabled;
};

}  // namespace

class SelectionTest : public ViewTest {
protected:
    // The window's answer: it shows what is expected, and the button is pressed.
    void ExpectWindow(const Expected& expected, USHORT button)
    {
        pmtest::answerDialog(IDD_VIEW_WINDOW)
            .run([this, expected](HWND dialog) {
                EXPECT_EQ(Title(dialog), expected.Title);
                EXPECT_EQ(ShownText(dialog), expected.Text) << expected.Title;
                EXPECT_EQ(Enabled(dialog, IDC_VIEW_NEXT), expected.NextEnabled) << expected.Title;
                EXPECT_FALSE(Enabled(dialog, IDC_VIEW_COPY)) << "nothing is selected yet";
                EXPECT_FALSE(Busy) << "the window ends the busy state once it shows the output";
            })
            .press(button);
    }
    void ViewSelected()
    {
        pmtest::answerDialog(IDD_VIEW_SELECTION).press(DID_OK);
        ChooseMenu(IDM_VIEW);
        Settle();
    }
    void ViewTyped(const std::string& member)
    {
        pmtest::answerDialog(IDD_VIEW_SELECTION)
            .check(IDC_VIEW_FILE)
            .setText(IDC_VIEW_NAME, member)
            .press(DID_OK);
        ChooseMenu(IDM_VIEW);
        Settle();
    }
    std::string ViewCommandFor(const std::string& member)
    {
        return "pkunzip2 -c " + std::string(ZipFileName) + " " + member;
    }
};

TEST_F(SelectionTest, WithSelectedLinesTheDialogOffersThemAndTheFieldFollowsTheChoice)
{
    StartOn(MakeBytesArchive("four.zip", FourMembers));
    SelectLines({1});
    pmtest::answerDialog(IDD_VIEW_SELECTION)
        .run([this](HWND dialog) {
            EXPECT_TRUE(Checked(dialog, IDC_VIEW_SELECTED));
            EXPECT_FALSE(Checked(dialog, IDC_VIEW_FILE));
            EXPECT_EQ(FocusIn(dialog), Item(dialog, IDC_VIEW_SELECTED));
            EXPECT_FALSE(Enabled(dialog, IDC_VIEW_NAME));
        })
        .click(IDC_VIEW_FILE)
        .run([](HWND dialog) { EXPECT_TRUE(Enabled(dialog, IDC_VIEW_NAME)); })
        .click(IDC_VIEW_SELECTED)
        .run([](HWND dialog) { EXPECT_FALSE(Enabled(dialog, IDC_VIEW_NAME)); })
        .press(DID_CANCEL);
    ChooseMenu(IDM_VIEW);
    Settle();
    EXPECT_EQ(ShownIds(), std::vector<USHORT>{IDD_VIEW_SELECTION});
}

// Cancel runs nothing and leaves the marks, the cursor and the earlier choice as they were.
TEST_F(SelectionTest, WithoutSelectedLinesOnlyATypedMemberCanBeChosenAndCancelRunsNothing)
{
    StartOn(MakeBytesArchive("four.zip", FourMembers));
    std::string listing = CommandLine;
    EntryList.Head->Next->Marked = 1;
    ArchiveEntry* cursor = EntryList.Head->Next;
    EntryList.Cursor = cursor;
    ViewChoice = ViewChoiceSelected;
    pmtest::answerDialog(IDD_VIEW_SELECTION)
        .run([this](HWND dialog) {
            EXPECT_TRUE(Checked(dialog, IDC_VIEW_FILE));
            EXPECT_FALSE(Enabled(dialog, IDC_VIEW_SELECTED));
            EXPECT_TRUE(Enabled(dialog, IDC_VIEW_NAME));
            EXPECT_EQ(pmtest::windowText(Item(dialog, IDC_VIEW_NAME)), "");
            EXPECT_EQ(FocusIn(dialog), Item(dialog, IDC_VIEW_NAME));
        })
        .setText(IDC_VIEW_NAME, "two.txt")
        .press(DID_CANCEL);
    ChooseMenu(IDM_VIEW);
    Settle();
    EXPECT_EQ(ShownIds(), std::vector<USHORT>{IDD_VIEW_SELECTION});
    EXPECT_EQ(std::string(CommandLine), listing);
    EXPECT_EQ(EntryList.Cursor, cursor);
    EXPECT_EQ(EntryList.Head->Next->Marked, 1);
    EXPECT_EQ(ViewChoice, ViewChoiceSelected);
}

TEST_F(SelectionTest, SelectedMembersAreViewedInListingOrderOneAfterTheOther)
{
    StartOn(MakeBytesArchive("four.zip", FourMembers));
    SelectLines({3, 0, 2});
    ExpectWindow({"DOCS/ONE.TXT", "first member\n\n", true}, IDC_VIEW_NEXT);
    ExpectWindow({"THREE.TXT", "third member\n\n", true}, IDC_VIEW_NEXT);
    ExpectWindow({"FOUR.TXT", "fourth member\n\n", false}, DID_OK);
    ViewSelected();
    EXPECT_EQ(ShownIds(), (std::vector<USHORT>{IDD_VIEW_SELECTION, IDD_VIEW_WINDOW}));
    EXPECT_EQ(std::string(CommandLine), ViewCommandFor("four.txt"));
    EXPECT_EQ(LimitOutput, 0);
    EXPECT_FALSE(Busy);
    // The marks stay until the next view; the cursor has run past the last one.
    std::vector<USHORT> marks;
    for (ArchiveEntry* entry = EntryList.Head; entry != nullptr; entry = entry->Next)
        marks.push_back(entry->Marked);
    EXPECT_EQ(marks, (std::vector<USHORT>{1, 0, 1, 1}));
    EXPECT_EQ(EntryList.Cursor, nullptr);
}

TEST_F(SelectionTest, ATypedMemberIsViewedAloneEvenWithLinesSelected)
{
    StartOn(MakeBytesArchive("four.zip", FourMembers));
    SelectLines({0, 1, 2});
    ExpectWindow({"THREE.TXT", "third member\n\n", false}, DID_OK);
    ViewTyped("three.txt");
    EXPECT_EQ(std::string(CommandLine), ViewCommandFor("three.txt"));
}

TEST_F(SelectionTest, ATypedNameWithAWildcardIsRefusedAndNothingRuns)
{
    StartOn(MakeBytesArchive("four.zip", FourMembers));
    std::string listing = CommandLine;
    for (const char* name : {"*.txt", "t?o.txt"}) {
        pmtest::answerDialog(IDD_VIEW_SELECTION).setText(IDC_VIEW_NAME, name).press(DID_OK);
        pmtest::answerMessageBox(0)
            .expectText(std::string("Wildcards not allowed in fileid ") + name)
            .press(MBID_OK);
        pmtest::answerDialog(IDD_VIEW_SELECTION)
            .run([this](HWND dialog) {
                EXPECT_EQ(FocusIn(dialog), Item(dialog, IDC_VIEW_NAME));
            })
            .press(DID_CANCEL);
        ChooseMenu(IDM_VIEW);
        Settle();
    }
    // A refused name keeps the dialog open: it is shown once for each View command.
    EXPECT_EQ(ShownIds(), (std::vector<USHORT>{IDD_VIEW_SELECTION, 0, IDD_VIEW_SELECTION, 0}));
    EXPECT_EQ(std::string(CommandLine), listing);
}

// The extractor still runs; its code is explained, and the window shows what it printed
// after its seven header lines.
TEST_F(SelectionTest, AMissingMemberIsExplainedAndItsOutputShown)
{
    StartOn(MakeBytesArchive("four.zip", FourMembers));
    pmtest::answerDialog(IDD_ERROR).expectText("No files found").press(DID_OK);
    pmtest::answerDialog(IDD_VIEW_WINDOW)
        .run([this](HWND dialog) {
            EXPECT_EQ(Title(dialog), "NOSUCH.TXT");
            std::string text = ShownText(dialog);
            EXPECT_NE(text.find("nosuch.txt"), std::string::npos) << text;
            EXPECT_EQ(text.find("Searching ZIP"), std::string::npos) << "header lines are not shown";
            EXPECT_FALSE(Enabled(dialog, IDC_VIEW_NEXT));
        })
        .press(DID_OK);
    ViewTyped("nosuch.txt");
    EXPECT_EQ(ExitCode, 11);
    EXPECT_EQ(ShownIds(), (std::vector<USHORT>{IDD_VIEW_SELECTION, IDD_ERROR, IDD_VIEW_WINDOW}));
}

// "View command output" opens the last output; the view's own window that follows shows it
// the same way, since the limit is cleared by then.
TEST_F(SelectionTest, AMissingMembersOutputFromTheErrorDialogShowsTheLastOutputTwice)
{
    StartOn(MakeBytesArchive("four.zip", FourMembers));
    pmtest::answerDialog(IDD_ERROR).press(IDC_ERROR_VIEW_OUTPUT);
    for (int window = 0; window < 2; ++window)
        pmtest::answerDialog(IDD_VIEW_WINDOW)
            .run([this](HWND dialog) {
                EXPECT_EQ(Title(dialog), "View Last Output");
                std::string text = ShownText(dialog);
                std::string command = ViewCommandFor("nosuch.txt");
                EXPECT_EQ(text.substr(0, command.size() + 1), command + "\n");
                EXPECT_NE(text.find("Searching ZIP"), std::string::npos) << text;
                EXPECT_FALSE(Enabled(dialog, IDC_VIEW_NEXT));
            })
            .press(DID_OK);
    ViewTyped("nosuch.txt");
    EXPECT_EQ(ShownIds(), (std::vector<USHORT>{IDD_VIEW_SELECTION, IDD_ERROR, IDD_VIEW_WINDOW,
                                               IDD_VIEW_WINDOW}));
    EXPECT_EQ(LimitOutput, 0);
}

TEST_F(SelectionTest, ADoubleClickViewsTheLineUnderThePointerAlone)
{
    StartOn(MakeBytesArchive("four.zip", FourMembers));
    // An earlier view leaves marks behind; the double click clears them.
    SelectLines({0, 1});
    ExpectWindow({"DOCS/ONE.TXT", "first member\n\n", true}, DID_OK);
    ViewSelected();
    ExpectWindow({"FOUR.TXT", "fourth member\n\n", false}, DID_OK);
    DoubleClickLine(3);
    Settle();
    EXPECT_EQ(ShownIds(), (std::vector<USHORT>{IDD_VIEW_SELECTION, IDD_VIEW_WINDOW,
                                               IDD_VIEW_WINDOW}));
    EXPECT_STREQ(FileIdBuffer, "four.txt");
    EXPECT_FALSE(Busy);
}

// Both members are listed as readme.txt; each is named to the extractor as it was printed.
TEST_F(SelectionTest, MembersWhoseNamesDifferOnlyInCaseShowTheirOwnText)
{
    StartOn(MakeBytesArchive("case.zip", {{"README.TXT", "upper case\n"}, {"readme.txt", "lower case\n"}}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"readme.txt", "readme.txt"}));
    SelectLines({0, 1});
    ExpectWindow({"README.TXT", "upper case\n\n", true}, IDC_VIEW_NEXT);
    ExpectWindow({"README.TXT", "lower case\n\n", false}, DID_OK);
    ViewSelected();
    ExpectWindow({"README.TXT", "upper case\n\n", false}, DID_OK);
    DeselectAll();
    DoubleClickLine(0);
    Settle();
    ExpectWindow({"README.TXT", "lower case\n\n", false}, DID_OK);
    ViewTyped("readme.txt");
    EXPECT_EQ(std::string(CommandLine), ViewCommandFor("readme.txt"));
}

// The command is refused whole, with a message, and nothing runs: not from the dialog, not
// from View Next, not from a double click.
TEST_F(SelectionTest, AViewCommandTooLongForTheCommandLineIsRefused)
{
    const std::string directory(150, 'd');
    const std::string longMember = std::string(120, 'm') + ".txt";
    std::filesystem::create_directories(root / "work" / directory);
    MakeBytesArchive(directory + "/a.zip", {{"short.txt", "short\n"}, {longMember, "long\n"}});
    StartOn(directory + "/a.zip");
    const char* refusal = "The command would be longer than 269 characters, so it was not run.";

    SelectLines({0, 1});
    pmtest::answerDialog(IDD_VIEW_WINDOW).press(IDC_VIEW_NEXT);
    pmtest::answerMessageBox(0).expectText(refusal).press(MBID_OK);
    std::string upper = longMember;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ExpectWindow({upper, "", false}, DID_OK);
    ViewSelected();
    std::string shortView = CommandLine;
    EXPECT_EQ(shortView, ViewCommandFor("short.txt"));

    pmtest::answerMessageBox(0).expectText(refusal).press(MBID_OK);
    DeselectAll();
    DoubleClickLine(1);
    Settle();
    EXPECT_EQ(ShownIds(), (std::vector<USHORT>{IDD_VIEW_SELECTION, IDD_VIEW_WINDOW, 0, 0}));
    EXPECT_EQ(std::string(CommandLine), shortView);
    EXPECT_EQ(LimitOutput, 0);
    EXPECT_FALSE(Busy);
}

// A View Next that fails: its output opened from the Error dialog in a second window, after
// which the first shows every line of that output (the limit is cleared by then) and its own
// Copy button still follows its own selection.
TEST_F(SelectionTest, AFailedViewNextWhoseOutputWasOpenedShowsAllItsLines)
{
    StartOn(MakeBytesArchive("four.zip", FourMembers));
    SelectLines({0, 1});
    pmtest::answerDialog(IDD_VIEW_WINDOW)
        .run([this](HWND) {
            std::filesystem::rename(root / "work" / "four.zip", root / "work" / "gone.zip");
        })
        .press(IDC_VIEW_NEXT);
    pmtest::answerDialog(IDD_ERROR).press(IDC_ERROR_VIEW_OUTPUT);
    pmtest::answerDialog(IDD_VIEW_WINDOW)
        .run([this](HWND dialog) {
            EXPECT_EQ(Title(dialog), "View Last Output");
            EXPECT_EQ(ShownText(dialog).rfind(ViewCommandFor("two.txt") + "\n", 0), 0u);
        })
        .press(DID_OK);
    pmtest::answerDialog(IDD_VIEW_WINDOW)
        .run([this](HWND dialog) {
            EXPECT_EQ(Title(dialog), "TWO.TXT");
            std::string text = ShownText(dialog);
            EXPECT_EQ(text.rfind("pkunzip2", 0), 0u) << "the header lines are shown too: " << text;
            EXPECT_NE(text.find("Searching ZIP"), std::string::npos);
            EXPECT_FALSE(Enabled(dialog, IDC_VIEW_COPY));
            TypeInText(dialog, Qt::Key_End, Qt::ShiftModifier);
            EXPECT_TRUE(Enabled(dialog, IDC_VIEW_COPY));
        })
        .press(DID_OK);
    ViewSelected();
    EXPECT_EQ(ExitCode, 9);
    EXPECT_EQ(ShownIds(), (std::vector<USHORT>{IDD_VIEW_SELECTION, IDD_VIEW_WINDOW, IDD_ERROR,
                                               IDD_VIEW_WINDOW}));
}
