// The test automation itself: unanswered dialogs fail with their text and are cancelled; time limits.
#include "demo.h"
#include "pmtest.h"

#include <QElapsedTimer>

namespace {

// Tests the pmtest automation itself by running each case in a session whose failures are
// collected into a vector instead of failing the test. captured ends the fixture's session, begins
// one with the given time limit and a collecting handler, runs the body, then ends that session
// and begins a fresh one with the fixture's time limit and ADD_FAILURE. Ending inside captured is
// what reports unanswered or unused answers into the vector. Each test then checks what the dialog
// or box returned and the collected failure texts.
class Automation : public PmTestFixture {
protected:
    std::vector<std::string> failures;
    // Runs body in a session whose failures are collected here instead of failing the test.
    void captured(int limitMs, const std::function<void()>& body)
    {
        pmtest::end();
        pmtest::begin(limitMs, [this](const std::string& m) { failures.push_back(m); });
        body();
        pmtest::end();
        // Restores a normal session so that the rest of the test and the fixture's teardown find
        // one, and its failures fail the test again.
        pmtest::begin(timeLimitMs(), [](const std::string& m) { ADD_FAILURE() << m; });
    }
};

TEST_F(Automation, UnansweredDialogFailsWithItsTextAndIsCancelled)
{
    DemoRegisterResources();
    USHORT r = 99;
    // r starts at 99, so a 0 afterwards proves the box returned Cancel's result.
    captured(5000, [&] { r = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, DEMODLGPROC, 0, IDD_DEMO, nullptr); });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(failures.size(), 1u);
    // The failure names the dialog's id and title and the text of one of its controls.
    EXPECT_NE(failures[0].find("dialog 500 \"Every control\""), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("Name:"), std::string::npos) << failures[0];
}

TEST_F(Automation, UnansweredMessageBoxTakesTheSafeAnswer)
{
    USHORT r = 0;
    captured(5000, [&] { r = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Abort VESKA?", "VESKA", 0, MB_YESNO); });
    // For MB_YESNO an unanswered box returns MBID_NO.
    EXPECT_EQ(r, MBID_NO);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Abort VESKA?"), std::string::npos);
}

TEST_F(Automation, ADialogThatStaysOpenTakesTheNextAnswerOrFails)
{
    DemoRegisterResources();
    USHORT r = 99;
    captured(5000, [&] {
        // Beta does not close the dialog, so after the answer is used it stays open; the next wait
        // finds no answer, fails once and cancels, giving r 0.
        pmtest::answerDialog(IDD_DEMO).press(ID_RADIO_A2);   // not a closing button
        r = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, DEMODLGPROC, 0, IDD_DEMO, nullptr);
    });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("No scripted answer"), std::string::npos);
}

// A procedure that works on after the answer's button (as a command run from a dialog pumps
// the queue until the command ends) is not an unanswered dialog, however long it takes.
MRESULT SlowOkProc(HWND dlg, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
        QElapsedTimer t;
        t.start();
        QMSG q;
        // Pumps messages for 150 ms after OK before dismissing, as a running command would.
        while (t.elapsed() < 150)
            if (WinPeekMsg(0, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(0, &q);
        WinDismissDlg(dlg, DID_OK);
        return 0;
    }
    return WinDefDlgProc(dlg, msg, mp1, mp2);
}

TEST_F(Automation, AProcedureStillAtWorkAfterTheAnswerIsNotUnanswered)
{
    DemoRegisterResources();
    USHORT r = 0;
    captured(5000, [&] {
        pmtest::answerDialog(IDD_NEST).press(DID_OK);
        r = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, SlowOkProc, 0, IDD_NEST, nullptr);
    });
    EXPECT_EQ(r, DID_OK);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(Automation, AnswerNeverUsedIsAFailure)
{
    // No dialog 1234 is ever opened; ending the session inside captured reports the unused answer.
    captured(5000, [&] { pmtest::answerDialog(1234).press(DID_OK); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("never used"), std::string::npos);
}

TEST_F(Automation, TimeLimitEndsAWaitingLoop)
{
    bool ended = false;
    captured(300, [&] {
        QMSG q;
        while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
        ended = pmtest::timedOut();
    });
    EXPECT_TRUE(ended);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Time limit of 300 ms"), std::string::npos);
}

TEST_F(Automation, FixtureGivesAFreshEnvironment)
{
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TMP"}) {
        std::string value = getenv(v);
        // rfind at position 0 tests that the value begins with the fixture's root directory.
        EXPECT_EQ(value.rfind(root.string(), 0), 0u) << v;
        EXPECT_TRUE(std::filesystem::is_directory(value)) << v;
    }
    EXPECT_EQ(std::filesystem::current_path(), root / "work");
    EXPECT_TRUE(std::filesystem::is_empty(root / "config"));
}

}  // namespace
