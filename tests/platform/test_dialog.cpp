// Dialogs: nested modal loops, Enter/Esc/Close, Tab and arrow keys, creation data, message boxes.
#include "demo.h"
#include "pmtest.h"

#include <QTest>
#include <QWidget>

QWidget* PmWidgetFromHwnd(HWND hwnd);

namespace {

// Each test gets a fresh demoLog and a shown 500 by 400 frame at the screen origin, and its client
// is the owner of every dialog and message box the tests open.
class Dialog : public PmTestFixture {
protected:
    HWND client = 0, frame = 0;
    void SetUp() override
    {
        PmTestFixture::SetUp();
        demoLog = DemoLog{};
        frame = DemoCreateFrame(&client);
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 500, 400, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    }
    // Runs IDD_DEMO modally with the client as owner and no creation data, and returns the code
    // the dialog was dismissed with, for example 1 for OK and 0 for Cancel in the cases below.
    USHORT showDemo() { return WinDlgBox(HWND_DESKTOP, client, DEMODLGPROC, 0, IDD_DEMO, nullptr); }
};

// The PM window must have a Qt widget behind it, because the key click goes straight to that
// widget.
void key(HWND h, Qt::Key k, Qt::KeyboardModifiers m = {})
{
    QWidget* w = PmWidgetFromHwnd(h);
    QTest::keyClick(w, k, m);
}

// Reads the ID of whichever window holds the desktop focus, so the Tab and arrow steps can be
// compared by ID.
USHORT focusId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }

TEST_F(Dialog, NestedThreeDeepWithTheOwnerDisabledAtEachLevel)
{
    // Level 1 opens level 2, which opens level 3; each closes in turn, innermost first.
    pmtest::answerDialog(IDD_NEST).press(ID_NEST);
    pmtest::answerDialog(IDD_NEST).press(ID_NEST);
    // The answers are taken one per press, in the order given: level 1 and level 2 each press
    // ID_NEST, level 3 closes with OK (1), then level 2 is cancelled (0), and level 1 closes with
    // OK.
    pmtest::answerDialog(IDD_NEST).press(DID_OK);
    pmtest::answerDialog(IDD_NEST).press(DID_CANCEL);
    pmtest::answerDialog(IDD_NEST).press(DID_OK);
    USHORT r = WinDlgBox(HWND_DESKTOP, client, NESTDLGPROC, 0, IDD_NEST, nullptr);
    EXPECT_EQ(r, 1);
    // Only the two inner dialogs report a result to the dialog that opened them: level 3 gives 1
    // to level 2, and level 2 gives 0 to level 1.
    EXPECT_EQ(demoLog.nestResults, (std::vector<USHORT>{1, 0}));
    EXPECT_EQ(demoLog.ownerEnabledInside, (std::vector<bool>{false, false, false}));
    // The frame is disabled at every level, so after the outermost dialog returns it must be
    // enabled again.
    EXPECT_TRUE(WinIsWindowEnabled(frame));
}

TEST_F(Dialog, EnterPressesTheDefaultButtonEscAndCloseCancel)
{
    // Each case pairs a way of closing the dialog with the code it must return: 1 for OK and 0 for
    // any cancel.
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        USHORT result;
    } cases[] = {
        {"Enter in the entry field", [](HWND d) { key(WinWindowFromID(d, ID_NAME), Qt::Key_Return); }, 1},
        {"Enter on the Cancel button", [](HWND d) {
             // Focus moves to Cancel first, so Enter presses the focused button rather than the
             // default OK button.
             WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, DID_CANCEL));
             key(WinWindowFromID(d, DID_CANCEL), Qt::Key_Return);
         }, 0},
        {"Esc", [](HWND d) { key(WinWindowFromID(d, ID_NAME), Qt::Key_Escape); }, 0},
        {"the window's close", [](HWND d) { PmWidgetFromHwnd(d)->close(); }, 0},
        {"system command Close", [](HWND d) { WinPostMsg(d, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), 0); }, 0},
    };
    for (const Case& c : cases) {
        // The field is filled with "typed" before each action, so a case that returns 1 proves
        // that the text was carried out.
        pmtest::answerDialog(IDD_DEMO).setText(ID_NAME, "typed").run(c.act);
        // The name is cleared before each run, so a cancelled case cannot pass on text left over
        // from an earlier case.
        demoLog.name.clear();
        EXPECT_EQ(showDemo(), c.result) << c.what;
        // Only an OK result stores the field into demoLog.name; the cancel cases must leave it
        // empty.
        EXPECT_EQ(demoLog.name, c.result ? "typed" : "") << c.what;
    }
}

TEST_F(Dialog, TabVisitsTabStopsAndArrowsMoveWithinAGroup)
{
    std::vector<USHORT> tabs, arrows;
    pmtest::answerDialog(IDD_DEMO).run([&](HWND d) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, ID_NAME));
        for (int i = 0; i < 8; ++i) {
            key(WinQueryFocus(HWND_DESKTOP), Qt::Key_Tab);
            // The predicate never holds, so the call only pumps events until its limit of 20 runs
            // out, which lets each Tab's focus change land before it is read.
            pmtest::pumpUntil([] { return false; }, 20);
            tabs.push_back(focusId());
        }
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, ID_RADIO_A1));
        // Down on A1 moves both the focus and the check mark to A2 inside group A, while group B
        // keeps B2 checked.
        key(WinWindowFromID(d, ID_RADIO_A1), Qt::Key_Down);
        pmtest::pumpUntil([] { return false; }, 20);
        arrows.push_back(focusId());
        arrows.push_back(SHORT1FROMMR(WinSendDlgItemMsg(d, ID_RADIO_A2, BM_QUERYCHECK, 0, 0)));
        arrows.push_back(SHORT1FROMMR(WinSendDlgItemMsg(d, ID_RADIO_B2, BM_QUERYCHECK, 0, 0)));
    }).press(DID_CANCEL);
    showDemo();
    // The checked radio button of each group is its Tab stop (A1 and B2 start checked).
    EXPECT_EQ(tabs, (std::vector<USHORT>{ID_NOTES, ID_LIST, ID_RADIO_A1, ID_RADIO_B2, ID_CHECK, DID_OK, DID_CANCEL, ID_HELP}));
    EXPECT_EQ(arrows, (std::vector<USHORT>{ID_RADIO_A2, 1, 1}));
}

// WM_INITDLG carries the last argument of WinDlgBox in mp2. Returning TRUE tells the dialog that
// this procedure has already placed the focus. Every other message goes to DEMODLGPROC, so OK
// still stores the field into demoLog.name.
MRESULT createDataProc(HWND dlg, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        WinSetDlgItemText(dlg, ID_NAME, static_cast<const char*>(PVOIDFROMMP(mp2)));
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, ID_CHECK));
        return (MRESULT)TRUE;
    }
    return DEMODLGPROC(dlg, msg, mp1, mp2);
}

TEST_F(Dialog, InitDialogGetsTheCreationDataAndMayPlaceTheFocus)
{
    USHORT focus = 0;
    pmtest::answerDialog(IDD_DEMO).expectText("from the caller").run([&](HWND) { focus = focusId(); }).press(DID_OK);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client, createDataProc, 0, IDD_DEMO, (PVOID) "from the caller"), 1);
    EXPECT_EQ(demoLog.name, "from the caller");
    EXPECT_EQ(focus, ID_CHECK);
}

TEST_F(Dialog, MessageBoxResultsAndKeys)
{
    // Each case pairs a box style with an action and the MBID_ code the box must return.
    struct Case {
        USHORT style;
        std::function<void(HWND)> act;
        USHORT result;
    } cases[] = {
        {MB_YESNO | MB_SYSTEMMODAL, [](HWND b) { WinSendMsg(WinWindowFromID(b, MBID_NO), BM_CLICK, 0, 0); }, MBID_NO},
        {MB_YESNO | MB_DEFBUTTON2, [](HWND b) { key(WinQueryFocus(HWND_DESKTOP), Qt::Key_Return); (void)b; }, MBID_NO},
        {MB_YESNOCANCEL, [](HWND) { key(WinQueryFocus(HWND_DESKTOP), Qt::Key_Escape); }, MBID_CANCEL},
        {MB_OK | MB_ICONEXCLAMATION, [](HWND) { key(WinQueryFocus(HWND_DESKTOP), Qt::Key_Escape); }, MBID_OK},
        {MB_OKCANCEL, [](HWND b) { PmWidgetFromHwnd(b)->close(); }, MBID_CANCEL},
    };
    for (const Case& c : cases) {
        bool ownerDisabled = false;
        // The 3 matches the window ID passed to WinMessageBox below, which is how the answer finds
        // this box.
        pmtest::answerMessageBox(3).expectText("Abort VESKA?").run([&](HWND b) {
            // The frame is read while the box is up, to show that the owner chain is disabled
            // during the modal loop.
            ownerDisabled = !WinIsWindowEnabled(frame);
            c.act(b);
        });
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "Internal error\n\rAbort VESKA?", "VESKA", 3, c.style), c.result);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(WinIsWindowEnabled(frame));
    }
    // The record of shown boxes keeps the caption, and the last entry comes from the final case.
    EXPECT_EQ(pmtest::shown().back().title, "VESKA");
}

// A system-modal box stays above every window; an ordinary one is only modal to the program.
TEST_F(Dialog, SystemModalBoxStaysAboveEveryWindow)
{
    for (USHORT style : {(USHORT)(MB_YESNO | MB_SYSTEMMODAL), (USHORT)MB_YESNO}) {
        bool onTop = false;
        pmtest::answerMessageBox(0).run([&](HWND b) {
            // A system-modal box must carry Qt's stay-on-top hint, and an ordinary box must not.
            onTop = PmWidgetFromHwnd(b)->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        }).press(MBID_YES);
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "Abort VESKA?", "VESKA", 0, style), MBID_YES);
        EXPECT_EQ(onTop, (style & MB_SYSTEMMODAL) != 0) << style;
    }
}

TEST_F(Dialog, OwnedDialogsShowInTheEnumerationWhileOpen)
{
    // Enumerates the desktop's windows and reports whether any of them is owned by the client.
    auto ownedOpen = [&] {
        bool found = false;
        HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
        for (HWND h; (h = WinGetNextWindow(e));)
            if (WinQueryWindow(h, QW_OWNER) == client) found = true;
        WinEndEnumWindows(e);
        return found;
    };
    bool during = false;
    pmtest::answerMessageBox(0).run([&](HWND) { during = ownedOpen(); }).press(MBID_OK);
    WinMessageBox(HWND_DESKTOP, client, "Hello", "VESKA", 0, MB_OK);
    EXPECT_TRUE(during);
    // Once the box has closed, it must no longer appear in the enumeration.
    EXPECT_FALSE(ownedOpen());
}

}  // namespace
