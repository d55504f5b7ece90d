// The View output window: its text, the last output, Clipboard Copy and the placement it keeps.
#include "view_fixture.h"

#include "cmd.h"
#include "ids.h"
#include "options.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <cstring>
#include <functional>

namespace {

std::string NumberedLines(int first, int last)
{
    std::string text;
    for (int i = first; i <= last; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

SWP PlacementOf(HWND window)
{
    // Zeroed first, so a failed query yields all zeros rather than garbage.
    SWP placement = {};
    WinQueryWindowPos(window, &placement);
    return placement;
}

SWP StoredViewPlacement(const std::string& options)
{
    SWP placement = {};
    // Only a record of exactly OptionsSize bytes is read; any other size gives a zeroed placement,
    // so a test of its flags fails.
    if (options.size() == OptionsSize)
        std::memcpy(&placement, options.data() + offsetof(OptionsRecord, ViewPlacement),
                    sizeof placement);
    return placement;
}

}  // namespace

class WindowTest : public ViewTest {
protected:
    // Opens the View window on the member typed, with the answer given.
    void ViewMember(const std::string& member, std::function<void(HWND)> look)
    {
        // Both answers are queued before the menu is chosen, so each is waiting when its dialog
        // opens; look runs inside the View window before OK closes it.
        pmtest::answerDialog(IDD_VIEW_SELECTION)
            .check(IDC_VIEW_FILE)
            .setText(IDC_VIEW_NAME, member)
            .press(DID_OK);
        pmtest::answerDialog(IDD_VIEW_WINDOW).run(std::move(look)).press(DID_OK);
        ChooseMenu(IDM_VIEW);
        Settle();
    }
    void ViewLastOutput(std::function<void(HWND)> look)
    {
        pmtest::answerDialog(IDD_VIEW_WINDOW).run(std::move(look)).press(DID_OK);
        ChooseMenu(IDM_VIEW_LAST_OUTPUT);
        Settle();
    }
    // The text control fills the window but for its left margin on each side, that margin
    // under the title bar, and the button row below.
    // The desktop may report the window's new size a moment after the change.
    static void ExpectTextFills(HWND dialog)
    {
        auto fills = [dialog] {
            SWP window = PlacementOf(dialog);
            SWP text = PlacementOf(Item(dialog, IDC_VIEW_TEXT));
            LONG titleBar = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
            // In desktop coordinates y counts from the bottom, so text.y is the button row's
            // height. For a 600 by 400 window, a margin of 4, a 20-pixel title bar and text.y of
            // 40, the text must be 592 by 336.
            return text.cx == window.cx - 2 * text.x
                   && text.cy == window.cy - titleBar - text.x - text.y;
        };
        // After the wait the sizes are checked again with EXPECT, so a timeout reports the actual
        // numbers.
        pmtest::pumpUntil(fills, 2000);
        SWP window = PlacementOf(dialog);
        SWP text = PlacementOf(Item(dialog, IDC_VIEW_TEXT));
        EXPECT_EQ(text.cx, window.cx - 2 * text.x);
        EXPECT_EQ(text.cy, window.cy - WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) - text.x - text.y);
    }
    void PressCopy(HWND dialog)
    {
        WinSendMsg(Item(dialog, IDC_VIEW_COPY), BM_CLICK, MPVOID, MPVOID);
        Settle();
    }
};

// Lines 8 to 200 of the capture are the member's first 193 lines; the marker line begins
// with a line feed, so an empty line comes before it.
TEST_F(WindowTest, AMemberOverTheLimitIsCutWithTheMarker)
{
    // 300 lines is over the 200-line capture limit, so the member is cut.
    StartOn(MakeBytesArchive("long.zip", {{"long.txt", NumberedLines(1, 300)}}));
    ViewMember("long.txt", [this](HWND dialog) {
        EXPECT_EQ(ShownText(dialog),
                  NumberedLines(1, 193) + "\n*** Truncated at 200 lines by VESKA ***\n");
    });
    // Cutting a member is not treated as a failure: the exit code stays 0.
    EXPECT_EQ(ExitCode, 0);
    // Only the selection dialog and the View window appeared, with no message box in between.
    EXPECT_EQ(ShownIds(), (std::vector<USHORT>{IDD_VIEW_SELECTION, IDD_VIEW_WINDOW}));
}

TEST_F(WindowTest, ShortMembersShowAllTheirLinesAndTheLastEmptyOne)
{
    const std::vector<MemberBytes> members = {
        {"empty.txt", ""},
        {"nolf.txt", "no line end"},
        {"seven.txt", "1\n2\n3\n4\n5\n6\n7\n"},
        {"crlf.txt", "dos\r\nlines\r\n"},
    };
    // shown[i] belongs to members[i]: an empty member shows one empty line, a member without a
    // line end gets one, a member ending in a line end shows an extra empty line, and CRLF is
    // shown as LF.
    const std::string shown[] = {"\n", "no line end\n", "1\n2\n3\n4\n5\n6\n7\n\n", "dos\nlines\n\n"};
    StartOn(MakeBytesArchive("short.zip", members));
    for (std::size_t i = 0; i < members.size(); ++i)
        ViewMember(members[i].Path, [&](HWND dialog) {
            EXPECT_EQ(ShownText(dialog), shown[i]) << members[i].Path;
        });
}

// Every byte is shown: control bytes as their pictures, bytes that are no UTF-8 as U+FFFD,
// and nothing after a zero byte is lost. Copy copies what is shown.
TEST_F(WindowTest, ABinaryMemberShowsItsBytesAsSymbols)
{
    const char member[] = "head\0tail\x01\x1b\x7f\xff\xc3(\tend\n\xe2\x82\xac ok";
    // The size minus one drops the literal's final zero but keeps the embedded one; a plain const
    // char* constructor would stop at the first zero byte.
    const std::string bytes(member, sizeof member - 1);
    const std::string shown = "head\u2400tail\u2401\u241B\u2421\uFFFD\uFFFD(\tend\n\u20AC ok\n";
    StartOn(MakeBytesArchive("binary.zip", {{"data.bin", bytes}}));
    ViewMember("data.bin", [&, this](HWND dialog) {
        EXPECT_EQ(ShownText(dialog), shown);
        // Ctrl+A selects the whole text, which is what enables Copy.
        TypeInText(dialog, Qt::Key_A, Qt::ControlModifier);
        EXPECT_TRUE(Enabled(dialog, IDC_VIEW_COPY));
        PressCopy(dialog);
        EXPECT_EQ(Clipboard(), shown);
    });
}

// The command line that was composed last comes first, then every captured line.
TEST_F(WindowTest, LastOutputAfterACancelledDialogIsTheLastCommandAndAllItsLines)
{
    StartOn(MakeBytesArchive("two.zip", {{"a.txt", "a\n"}, {"b.txt", "b\n"}}));
    pmtest::answerDialog(IDD_VIEW_SELECTION).press(DID_CANCEL);
    ChooseMenu(IDM_VIEW);
    Settle();
    // Built from the program's own CommandLine and OutputLines after the cancel, so it matches
    // whatever the listing produced.
    std::string expected = std::string(CommandLine) + "\n";
    for (const OutputLine* line = OutputLines.Head; line != nullptr; line = line->Next)
        expected += std::string(line->Text) + "\n";
    // rfind with position 0 is a starts-with test: the last command must be the listing, not a
    // view.
    ASSERT_EQ(std::string(CommandLine).rfind("pkzip2 -v", 0), 0u) << CommandLine;
    ViewLastOutput([&](HWND dialog) {
        EXPECT_EQ(Title(dialog), "View Last Output");
        EXPECT_EQ(ShownText(dialog), expected);
        EXPECT_NE(ShownText(dialog).find("Listing ZIP"), std::string::npos);
        // With nothing selected in the last output, Next and Copy are both disabled.
        EXPECT_FALSE(Enabled(dialog, IDC_VIEW_NEXT));
        EXPECT_FALSE(Enabled(dialog, IDC_VIEW_COPY));
    });
    EXPECT_FALSE(Busy);
}

TEST_F(WindowTest, CopyIsOfferedOnlyForASelectionAndCopiesExactlyIt)
{
    StartOn(MakeBytesArchive("copy.zip", {{"words.txt", "alpha beta\ngamma delta\n"}}));
    // Seeding the clipboard makes sure the later comparisons see text that Copy put there.
    QGuiApplication::clipboard()->setText("before");
    ViewMember("words.txt", [this](HWND dialog) {
        EXPECT_FALSE(Enabled(dialog, IDC_VIEW_COPY));
        EXPECT_EQ(FocusIn(dialog), Item(dialog, IDC_VIEW_TEXT));
        // Right moves the cursor past the first character; Shift+End then selects the rest of the
        // line, "lpha beta".
        TypeInText(dialog, Qt::Key_Right);
        EXPECT_FALSE(Enabled(dialog, IDC_VIEW_COPY)) << "a moved cursor selects nothing";
        TypeInText(dialog, Qt::Key_End, Qt::ShiftModifier);
        ASSERT_TRUE(Enabled(dialog, IDC_VIEW_COPY));
        PressCopy(dialog);
        EXPECT_EQ(Clipboard(), "lpha beta");
        EXPECT_EQ(FocusIn(dialog), Item(dialog, IDC_VIEW_TEXT));
        // Shift+Down and Shift+End extend the same selection through the end of the second line.
        TypeInText(dialog, Qt::Key_Down, Qt::ShiftModifier);
        TypeInText(dialog, Qt::Key_End, Qt::ShiftModifier);
        PressCopy(dialog);
        EXPECT_EQ(Clipboard(), "lpha beta\ngamma delta");
        // Ctrl+Home moves the cursor and drops the selection, so Copy is disabled again.
        TypeInText(dialog, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_FALSE(Enabled(dialog, IDC_VIEW_COPY));
    });
    // The clipboard keeps the copied text after the window has closed.
    EXPECT_EQ(Clipboard(), "lpha beta\ngamma delta");
}

TEST_F(WindowTest, ASelectionMadeWithTheMouseEnablesCopy)
{
    StartOn(MakeBytesArchive("mouse.zip", {{"words.txt", "alpha beta\ngamma delta\n"}}));
    ViewMember("words.txt", [this](HWND dialog) {
        auto* text = qobject_cast<QPlainTextEdit*>(Widget(Item(dialog, IDC_VIEW_TEXT)));
        ASSERT_NE(text, nullptr);
        QWidget* viewport = text->viewport();
        QTextCursor at(text->document());
        QPoint from = text->cursorRect(at).center();
        // Dragging from position 0 to position 5 selects the first word.
        at.setPosition(5);
        QPoint to = text->cursorRect(at).center();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
        Settle();
        EXPECT_TRUE(Enabled(dialog, IDC_VIEW_COPY));
        EXPECT_FALSE(text->textCursor().selectedText().isEmpty());
    });
}

TEST_F(WindowTest, WithNoSavedPlacementTheWindowOpensAtItsTemplateSize)
{
    StartOn(MakeBytesArchive("two.zip", {{"a.txt", "a\n"}}));
    SWP first = {};
    ViewLastOutput([&](HWND dialog) {
        first = PlacementOf(dialog);
        // Moving it is not remembered.
        Widget(dialog)->move(Widget(dialog)->x() + 40, Widget(dialog)->y() + 30);
        Settle();
    });
    // Moving the window alone does not set the saved flag.
    EXPECT_EQ(Options.ViewPlacementSaved, 0);
    ViewLastOutput([&](HWND dialog) {
        SWP again = PlacementOf(dialog);
        EXPECT_EQ(again.cx, first.cx);
        EXPECT_EQ(again.cy, first.cy);
    });
}

// A resize is remembered for the rest of the run and, once the settings are saved, for the
// next run; so is a maximized window.
TEST_F(WindowTest, ThePlacementIsRememberedAfterAResizeAndAfterMaximizing)
{
    std::string archive = MakeBytesArchive("two.zip", {{"a.txt", "a\n"}});
    StartOn(archive);
    ViewLastOutput([&](HWND dialog) {
        Widget(dialog)->resize(620, 410);
        Settle();
        ExpectTextFills(dialog);
    });
    ASSERT_EQ(Options.ViewPlacementSaved, 1);
    EXPECT_EQ(Options.ViewPlacement.cx, 620);
    // A copy of the placement kept after the resize, to compare against the next opening.
    SWP resized = Options.ViewPlacement;
    ViewLastOutput([&](HWND dialog) {
        SWP now = PlacementOf(dialog);
        EXPECT_EQ(now.cx, resized.cx);
        EXPECT_EQ(now.cy, resized.cy);
        EXPECT_EQ(now.x, resized.x);
        EXPECT_EQ(now.y, resized.y);
        ExpectTextFills(dialog);
        Widget(dialog)->setWindowState(Qt::WindowMaximized);
        Settle();
        EXPECT_TRUE(Widget(dialog)->isMaximized());
        ExpectTextFills(dialog);
    });
    // Maximizing is recorded as the SWP_MAXIMIZE flag in the kept placement.
    EXPECT_TRUE(Options.ViewPlacement.fs & SWP_MAXIMIZE);
    ViewLastOutput([&](HWND dialog) {
        EXPECT_TRUE(Widget(dialog)->isMaximized());
        ExpectTextFills(dialog);
    });
    // The normal end saves the settings: the profile holds the maximized placement.
    Quit();
    std::string stored = ProfileValue(KeyOptions);
    ASSERT_EQ(stored.size(), OptionsSize);
    // The saved flag's byte is read straight from the stored record at its field offset.
    EXPECT_EQ(stored[offsetof(OptionsRecord, ViewPlacementSaved)], 1);
    EXPECT_TRUE(StoredViewPlacement(stored).fs & SWP_MAXIMIZE);
}

TEST_F(WindowTest, APlacementStoredByAnEarlierRunIsUsed)
{
    OptionsRecord options = DistributionDefaults;
    options.ViewPlacementSaved = 1;
    // SWP fields run flags, cy, cx, y, x, so this is a 560 by 380 window at x 50, y 70, as the
    // checks below expect.
    options.ViewPlacement = SWP{SWP_SIZE | SWP_MOVE, 380, 560, 70, 50, 0, 0};
    StartOn(MakeBytesArchive("two.zip", {{"a.txt", "a\n"}}), options);
    ViewLastOutput([&](HWND dialog) {
        SWP now = PlacementOf(dialog);
        EXPECT_EQ(now.cx, 560);
        EXPECT_EQ(now.cy, 380);
        EXPECT_EQ(now.x, 50);
        EXPECT_EQ(now.y, 70);
        EXPECT_FALSE(Widget(dialog)->isMaximized());
        ExpectTextFills(dialog);
    });
}

TEST_F(WindowTest, AMaximizedPlacementStoredByAnEarlierRunOpensMaximized)
{
    OptionsRecord options = DistributionDefaults;
    options.ViewPlacementSaved = 1;
    // Only SWP_MAXIMIZE is set; the size and position fields are the same as in the test above.
    options.ViewPlacement = SWP{SWP_MAXIMIZE, 380, 560, 70, 50, 0, 0};
    StartOn(MakeBytesArchive("two.zip", {{"a.txt", "a\n"}}), options);
    ViewLastOutput([&](HWND dialog) {
        EXPECT_TRUE(Widget(dialog)->isMaximized());
        ExpectTextFills(dialog);
    });
}

TEST_F(WindowTest, F1InTheTextShowsTheViewingPanel)
{
    StartOn(MakeBytesArchive("two.zip", {{"a.txt", "a\n"}}));
    std::string heading;
    ViewLastOutput([&](HWND dialog) {
        QTest::keyClick(Widget(Item(dialog, IDC_VIEW_TEXT)), Qt::Key_F1);
        // Waits up to 3000 ms for any help heading to appear.
        pmtest::pumpUntil([&] { return !HelpHeading().empty(); }, 3000);
        heading = HelpHeading();
    });
    EXPECT_EQ(heading, PanelTitle(34));
}
