// The dialog helpers on real windows: the file-open dialog's help panels, the Error dialog
// centred over the main window, and the fatal pop-up.
#include "diag.h"
#include "dlg.h"
#include "engine_env.h"
#include "globals.h"
#include "ids.h"
#include "main_window.h"
#include "pmhelp.h"
#include "pmwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DialogHelpers : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CreateMainWindow();
    }
    void TearDown() override
    {
        // HelpInstance may point to a window the test made and destroyed, so it is cleared before
        // the main window goes.
        HelpInstance = NULLHANDLE;
        DestroyMainWindow();
        EngineTest::TearDown();
    }
};

// PanelsAsked records the panel ids the fake help window receives; HelpAnswer is what it replies.
std::vector<USHORT> PanelsAsked;
USHORT HelpAnswer;

// FAKEHELPPROC answers only HM_DISPLAY_HELP, checks that the panel is asked for by resource id,
// and passes every other message to the default procedure.
MRESULT FAKEHELPPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != HM_DISPLAY_HELP)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    EXPECT_EQ(SHORT1FROMMP(mp2), HM_RESOURCEID);
    PanelsAsked.push_back(SHORT1FROMMP(mp1));
    return MRFROMSHORT(HelpAnswer);
}

TEST_F(DialogHelpers, FileDialogHelpChoosesThePanelByTheWindowsId)
{
    WinRegisterClass(hab, "VskFakeHelp", FAKEHELPPROC, 0, 0);
    HelpInstance = WinCreateWindow(HWND_OBJECT, "VskFakeHelp", "", 0, 0, 0, 0, 0, NULLHANDLE,
                                   HWND_BOTTOM, 0, nullptr, nullptr);
    PanelsAsked.clear();
    HelpAnswer = 0;
    // Windows with ids 1, 3, 100 and 2 must ask for panels 4, 40, 1 and 1, so 100 and 2 both fall
    // to panel 1.
    for (USHORT id : {1, 3, 100, 2}) {
        HWND window = WinCreateWindow(ClientWindow, WC_STATIC, "", 0, 0, 0, 1, 1, ClientWindow,
                                      HWND_TOP, id, nullptr, nullptr);
        FileDialogHelp(window);
        WinDestroyWindow(window);
    }
    EXPECT_EQ(PanelsAsked, (std::vector<USHORT>{4, 40, 1, 1}));
    EXPECT_TRUE(pmtest::shown().empty());
    // A nonzero reply counts as failure and brings the assert prompt, answered No so the program
    // goes on.
    HelpAnswer = 1;
    pmtest::answerMessageBox(0).expectText("Assert in dlg line").press(MBID_NO);
    FileDialogHelp(ClientWindow);
    WinDestroyWindow(HelpInstance);
}

TEST_F(DialogHelpers, TheErrorDialogIsCentredOverTheClient)
{
    pmtest::answerDialog(IDD_ERROR)
        .run([](HWND dialog) {
            RECTL client = {}, box = {};
            WinQueryWindowRect(ClientWindow, &client);
            WinQueryWindowRect(dialog, &box);
            // The expected place is worked out with the same helpers: centred in client
            // coordinates, mapped to the screen, then kept on the screen.
            POINTL expected = CenteredPoint(client, box.xRight - box.xLeft, box.yTop - box.yBottom);
            WinMapWindowPoints(ClientWindow, HWND_DESKTOP, &expected, 1);
            KeepOnScreen(expected, box.yTop - box.yBottom, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
            SWP placed = {};
            WinQueryWindowPos(dialog, &placed);
            EXPECT_EQ(placed.x, expected.x);
            EXPECT_EQ(placed.y, expected.y);
        })
        .press(DID_OK);
    ShowErrorDialog("Error 9:\nFile not found");
}

TEST_F(DialogHelpers, FatalPopupShowsTheTextAndWaits)
{
    // The answer is set up before FatalPopup, which waits until the box is closed.
    pmtest::answerMessageBox(0).expectText("Error loading /x/veska.so").press(MBID_OK);
    testing::internal::CaptureStderr();
    FatalPopup("Error loading /x/veska.so");
    // With the trace on (VESKAAUX) the trace carries the text, without a line end.
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Error loading /x/veska.so", 0), 0u) << err;
    // The text must start the trace and appear there only once.
    EXPECT_EQ(err.find("Error loading", 1), std::string::npos) << "written once";
    ASSERT_EQ(pmtest::shown().size(), 1u);
    EXPECT_TRUE(pmtest::shown()[0].messageBox);
}

}  // namespace
