// The archiver wrappers and the Error dialog: which table explains a code, the dialog's text,
// its buttons, the busy state and the log.
#include "cmd.h"
#include "diag.h"
#include "dlg.h"
#include "engine_env.h"
#include "globals.h"
#include "ids.h"
#include "main_window.h"
#include "pkerror.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test gets a command processor from UseCommandProcessor and a live main window. child_ keeps
// the prefix that SetChildLine puts in front of the child's commands.
class ErrorDialog : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        child_ = UseCommandProcessor();
        CreateMainWindow();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order before the environment is restored.
        CloseLog();
        DestroyMainWindow();
        EngineTest::TearDown();
    }
    void SetChildLine(const std::string& commands)
    {
        // For example, without a built cmd, "exit 12" becomes "testchild exit 12" in CommandLine,
        // which the wrappers then run.
        std::strcpy(CommandLine, (child_ + " " + commands).c_str());
    }
    std::string child_;
};

TEST_F(ErrorDialog, ArchiverFailuresAreExplainedByTheirOwnTable)
{
    struct WrapperCase {
        void (*run)();
        const char* commands;
        const char* text;
    };
    // Code 12 is explained for pkzip but unknown to pkunzip, and 18 is unknown to pkzip. So each
    // wrapper must use its own table, not a shared one.
    const WrapperCase cases[] = {
        {RunPkzipCommand, "exit 12", "Error 12:\nNo files found for specified action"},
        {RunPkunzipCommand, "exit 50", "Error 50:\nDisk full"},
        {RunPkunzipCommand, "exit 12", "Unknown error 12"},
        {RunPkzipCommand, "exit 7", "Error 7:\nInsufficient Memory"},
        {RunPkzipCommand, "exit 18", "Unknown error 18"},
    };
    for (const WrapperCase& c : cases) {
        SetChildLine(c.commands);
        // The answer is queued before the wrapper runs, because the dialog opens and must be
        // answered during c.run().
        pmtest::answerDialog(IDD_ERROR).expectText(c.text).press(DID_OK);
        c.run();
        EXPECT_EQ(Busy, 0) << "the Error dialog ends the busy state";
    }
    // Each of the five cases shows exactly one dialog.
    EXPECT_EQ(pmtest::shown().size(), std::size(cases));
}

TEST_F(ErrorDialog, SuccessShowsNothingAndStaysBusy)
{
    // A zero exit shows nothing and leaves Busy at 1.
    SetChildLine("exit 0");
    RunPkzipCommand();
    EXPECT_EQ(Busy, 1) << "what follows the command ends the busy state";
    // COMSPEC is now the test child itself, so this line is run by it without cmd. pkunzip's exit
    // 255 is expected to show nothing too.
    SetEnv("COMSPEC", TestChildPath());
    std::strcpy(CommandLine, "testchild exit 255");
    RunPkunzipCommand();
    EXPECT_TRUE(pmtest::shown().empty());
    // Cleared by hand, since the successful commands left it at 1 and nothing here ends the busy
    // state.
    Busy = 0;
}

TEST_F(ErrorDialog, EveryWayOfClosingIt)
{
    // Each button closes the dialog. The view button also needs an answer queued for the window it
    // opens, or that window would go unanswered.
    const USHORT buttons[] = {DID_OK, DID_CANCEL, IDC_ERROR_VIEW_OUTPUT};
    for (USHORT button : buttons) {
        pmtest::answerDialog(IDD_ERROR).press(button);
        if (button == IDC_ERROR_VIEW_OUTPUT)
            pmtest::answerDialog(IDD_VIEW_WINDOW)
                .run([](HWND view) { EXPECT_EQ(pmtest::windowText(view), "View Last Output"); })
                .press(DID_OK);
        ShowErrorDialog("Error 2:\nError in ZIP file");
    }
    // Closes the dialog through WM_CLOSE, with no button pressed.
    pmtest::answerDialog(IDD_ERROR).run([](HWND dialog) { WinSendMsg(dialog, WM_CLOSE, MPVOID, MPVOID); });
    ShowErrorDialog("closed by its window");
    // Only "View command output" opens the View output window, once the Error dialog is closed.
    std::vector<USHORT> ids;
    for (const pmtest::Shown& shown : pmtest::shown())
        ids.push_back(shown.id);
    // The View window comes right after the third Error dialog, the one closed with the view
    // button, and only once.
    EXPECT_EQ(ids, (std::vector<USHORT>{IDD_ERROR, IDD_ERROR, IDD_ERROR, IDD_VIEW_WINDOW, IDD_ERROR}));
}

// A read-only scrolling text above a row of OK, "View command output" and Help, left to right.
TEST_F(ErrorDialog, ItsTextAndButtonsAsTheUserSeesThem)
{
    pmtest::answerDialog(IDD_ERROR)
        .run([](HWND dialog) {
            HWND text = WinWindowFromID(dialog, IDC_ERROR_TEXT);
            ULONG style = WinQueryWindowULong(text, QWL_STYLE);
            // Each style bit is checked on its own, so a failure names the missing bit in hex.
            for (ULONG bit : {MLS_BORDER, MLS_VSCROLL, MLS_HSCROLL, MLS_READONLY, MLS_IGNORETAB})
                EXPECT_TRUE(style & bit) << std::hex << bit;
            SWP textPlace = {};
            WinQueryWindowPos(text, &textPlace);
            struct ButtonCase {
                USHORT id;
                const char* label;
            };
            const ButtonCase buttons[] = {
                {DID_OK_BUTTON, "OK"},
                {IDC_ERROR_VIEW_OUTPUT, "View command output"},
                {IDC_ERROR_HELP, "Help"},
            };
            // Starts at -1 so the first button passes at x 0. Each later button must then be
            // strictly to the right of the one before.
            SHORT left = -1;
            for (const ButtonCase& b : buttons) {
                HWND button = WinWindowFromID(dialog, b.id);
                EXPECT_EQ(pmtest::windowText(button), b.label);
                SWP place = {};
                WinQueryWindowPos(button, &place);
                EXPECT_GT(place.x, left) << b.label;
                // The window y axis grows upward, so a button's top edge (y + cy) at or below the
                // text's y means the button lies under the text.
                EXPECT_LE(place.y + place.cy, textPlace.y) << b.label;
                left = place.x;
            }
        })
        .press(DID_OK);
    ShowErrorDialog("Error 13:\nFile not found");
}

TEST_F(ErrorDialog, ShowsTheTextUnchangedAndLogsIt)
{
    // The 300 extra characters make a text far longer than one line, which must be shown and
    // logged without being cut.
    std::string text = "Error 1:\nWarning error (such as failed CRC check) " + std::string(300, 'w');
    OpenLog();
    pmtest::answerDialog(IDD_ERROR)
        .run([&](HWND dialog) {
            EXPECT_EQ(pmtest::windowText(WinWindowFromID(dialog, IDC_ERROR_TEXT)), text);
        })
        .press(DID_OK);
    ShowErrorDialog(text.c_str());
    CloseLog();
    // The log file lies under the per-test state directory. It holds a "*" line, then the text,
    // then a newline.
    EXPECT_EQ(ReadFile(Scratch() + "/state/veska/veska.log"), "*\n" + text + "\n");
    ASSERT_EQ(pmtest::shown().size(), 1u);
    EXPECT_EQ(pmtest::shown()[0].title, "Error");
}

}  // namespace
