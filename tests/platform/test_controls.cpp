// Control answers: buttons and radio groups, entry fields, multi-line fields and the clipboard, menus.
#include "demo.h"
#include "pmtest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

// Tests the controls of the demonstration dialog and the menu through the window messages a
// program would send. SetUp registers the resources and loads IDD_DEMO with DEMODLGPROC, so
// fillDialog's state applies: Alpha and Delta checked and the notes text present. item sends a
// message to a control by id and returns the answer as a signed LONG; checked reads BM_QUERYCHECK.
// Notification tests load a second dialog with RecordingDlgProc, which logs WM_CONTROL into
// controls, and click through the Qt widgets found by PmWidgetFromHwnd.
QWidget* PmWidgetFromHwnd(HWND hwnd);

namespace {

class Controls : public PmTestFixture {
protected:
    HWND dlg = 0;

    void SetUp() override
    {
        PmTestFixture::SetUp();
        DemoRegisterResources();
        dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, DEMODLGPROC, 0, IDD_DEMO, nullptr);
        ASSERT_TRUE(dlg);
    }
    void TearDown() override
    {
        WinDestroyWindow(dlg);
        PmTestFixture::TearDown();
    }
    LONG item(USHORT id, USHORT msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
    {
        return SLONGFROMMR(WinSendDlgItemMsg(dlg, id, msg, mp1, mp2));
    }
    USHORT checked(USHORT id) { return (USHORT)item(id, BM_QUERYCHECK); }
};

TEST_F(Controls, RadioClicksExcludeOnlyWithinTheirGroup)
{
    // From Alpha and Delta checked: Beta moves group A's check without touching B, Gamma moves
    // B's, and a repeated click on a checked Alpha leaves it checked.
    struct Case {
        USHORT click;
        USHORT a1, a2, b1, b2;
    } cases[] = {
        {ID_RADIO_A2, 0, 1, 0, 1}, {ID_RADIO_B1, 0, 1, 1, 0}, {ID_RADIO_A1, 1, 0, 1, 0}, {ID_RADIO_A1, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        item(c.click, BM_CLICK);
        EXPECT_EQ(checked(ID_RADIO_A1), c.a1) << c.click;
        EXPECT_EQ(checked(ID_RADIO_A2), c.a2) << c.click;
        EXPECT_EQ(checked(ID_RADIO_B1), c.b1) << c.click;
        EXPECT_EQ(checked(ID_RADIO_B2), c.b2) << c.click;
    }
    // Alpha is checked after the last click, so group A's checked index is 0.
    EXPECT_EQ(item(ID_RADIO_A2, BM_QUERYCHECKINDEX), 0);
}

TEST_F(Controls, SetCheckAnswersThePreviousStateAndChecksOnlyThatButton)
{
    // BM_SETCHECK answers the previous state: 0 before the first set, 1 before clearing.
    EXPECT_EQ(item(ID_CHECK, BM_SETCHECK, MPFROMSHORT(1)), 0);
    EXPECT_EQ(item(ID_CHECK, BM_SETCHECK, MPFROMSHORT(0)), 1);
    item(ID_CHECK, BM_CLICK);
    EXPECT_EQ(checked(ID_CHECK), 1);
    // BM_SETCHECK is not a click: the group's other button stays as it was.
    item(ID_RADIO_A2, BM_SETCHECK, MPFROMSHORT(1));
    // Alpha is still checked although Beta was set too.
    EXPECT_EQ(checked(ID_RADIO_A1), 1);
}

TEST_F(Controls, EntryFieldLimitAndDialogItemText)
{
    item(ID_NAME, EM_SETTEXTLIMIT, MPFROMSHORT(5));
    WinSetDlgItemText(dlg, ID_NAME, "abc");
    char buf[16];
    EXPECT_EQ(WinQueryDlgItemText(dlg, ID_NAME, sizeof buf, buf), 3);
    EXPECT_STREQ(buf, "abc");
    // A program's own longer text is never cut: the limit grows to hold it.
    WinSetDlgItemText(dlg, ID_NAME, "abcdefgh");
    EXPECT_EQ(WinQueryDlgItemText(dlg, ID_NAME, sizeof buf, buf), 8);
    // A 4-byte buffer holds 3 characters and the terminating zero, so 3 are returned.
    EXPECT_EQ(WinQueryDlgItemText(dlg, ID_NAME, 4, buf), 3);
    EXPECT_STREQ(buf, "abc");
}

TEST_F(Controls, MultiLineFieldAnswers)
{
    HWND mle = WinWindowFromID(dlg, ID_NOTES);
    auto send = [&](USHORT msg, LONG a = 0, LONG b = 0) { return SLONGFROMMR(WinSendMsg(mle, msg, MPFROMLONG(a), MPFROMLONG(b))); };
    // Deletes from 0 as many characters as the field holds, removing fillDialog's notes.
    send(MLM_DELETE, 0, send(MLM_QUERYTEXTLENGTH));
    EXPECT_EQ(send(MLM_QUERYTEXTLENGTH), 0);
    // "one\rtwo\r\nthree" is 14 bytes, but the "\r\n" pair becomes one line break, so 13
    // characters are inserted.
    EXPECT_EQ(SLONGFROMMR(WinSendMsg(mle, MLM_INSERT, MPFROMP("one\rtwo\r\nthree"), 0)), 13);
    EXPECT_EQ(pmtest::windowText(mle), "one\ntwo\nthree");
    EXPECT_TRUE(send(MLM_SETSEL, 0, 0));
    EXPECT_EQ(send(MLM_QUERYSEL, MLFQS_MINMAXSEL), 0);
    EXPECT_EQ(send(MLM_COPY), 0);
    // Anchor 8, cursor 4; MINMAXSEL packs the smaller end in the low word and the larger in the
    // high, and characters 4 to 8 are "two\n".
    send(MLM_SETSEL, 8, 4);
    EXPECT_EQ(send(MLM_QUERYSEL, MLFQS_MINMAXSEL), (LONG)MAKEULONG(4, 8));
    EXPECT_EQ(send(MLM_QUERYSEL, MLFQS_ANCHORSEL), 8);
    EXPECT_EQ(send(MLM_QUERYSEL, MLFQS_CURSORSEL), 4);
    EXPECT_EQ(send(MLM_COPY), 4);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "two\n");
    // Insert replaces the selection and leaves the cursor after the text.
    WinSendMsg(mle, MLM_INSERT, MPFROMP("2"), 0);
    // "2" replaced "two\n", leaving the cursor just after it at 5.
    EXPECT_EQ(pmtest::windowText(mle), "one\n2three");
    EXPECT_EQ(send(MLM_QUERYSEL, MLFQS_CURSORSEL), 5);
    // Only the 7 characters after position 3, "\n2three", exist, so 7 is answered instead of 100.
    EXPECT_EQ(send(MLM_DELETE, 3, 100), 7);
    EXPECT_EQ(pmtest::windowText(mle), "one");
}

// What is copied is what the field holds: a no-break space stays one, and a line break
// becomes a line feed.
TEST_F(Controls, CopyPutsExactlyTheSelectedCharactersOnTheClipboard)
{
    HWND mle = WinWindowFromID(dlg, ID_NOTES);
    WinSendMsg(mle, MLM_DELETE, MPFROMLONG(0), WinSendMsg(mle, MLM_QUERYTEXTLENGTH, 0, 0));
    WinSendMsg(mle, MLM_INSERT, MPFROMP("x a\u00A0b\u2400\ttab\nnext\u2028line\u20AC"), 0);
    LONG length = SLONGFROMMR(WinSendMsg(mle, MLM_QUERYTEXTLENGTH, 0, 0));
    // Selects from position 2 to the end, so copying skips "x " and copies length minus 2
    // characters.
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(2), MPFROMLONG(length));
    EXPECT_EQ(SLONGFROMMR(WinSendMsg(mle, MLM_COPY, 0, 0)), length - 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "a\u00A0b\u2400\ttab\nnext\u2028line\u20AC");
}

TEST_F(Controls, MenuAttributesByIdInThePullDowns)
{
    HWND client;
    HWND frame = DemoCreateFrame(&client);
    HWND menu = WinWindowFromID(frame, FID_MENU);
    ASSERT_TRUE(menu);
    auto attr = [&](USHORT id, USHORT mask) {
        return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(mask)));
    };
    // IDM_CHECKED begins checked through MIA_CHECKED in menuItems.
    EXPECT_EQ(attr(IDM_CHECKED, MIA_CHECKED), MIA_CHECKED);
    EXPECT_TRUE(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_CHECKED, TRUE), MPFROM2SHORT(MIA_CHECKED, 0)));
    EXPECT_EQ(attr(IDM_CHECKED, MIA_CHECKED), 0);
    EXPECT_TRUE(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_SHOWDIALOG, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED)));
    // Only the bits named in the mask are answered, so MIA_CHECKED adds nothing here.
    EXPECT_EQ(attr(IDM_SHOWDIALOG, MIA_DISABLED | MIA_CHECKED), MIA_DISABLED);
    // Without the search flag only the bar's own items are found.
    EXPECT_FALSE(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_CHECKED, FALSE), MPFROM2SHORT(MIA_CHECKED, 0)));
    EXPECT_FALSE(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(4242, TRUE), MPFROM2SHORT(MIA_CHECKED, 0)));
    char text[40];
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(IDM_SHOWDIALOG, sizeof text), text);
    // The text is returned as defined, tilde and tab included.
    EXPECT_STREQ(text, "~Dialog...\tCtrl+D");
    WinDestroyWindow(frame);
}

// What the owner hears: WM_CONTROL with code 1 for a click and for an entry field gaining the
// focus, code 2 for losing it; a subclassing procedure sees the messages first.
std::vector<std::pair<USHORT, USHORT>> controls;
MRESULT RecordingDlgProc(HWND dlg, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    // Records the control id and notification code of each WM_CONTROL.
    if (msg == WM_CONTROL) controls.emplace_back(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    return WinDefDlgProc(dlg, msg, mp1, mp2);
}

// The procedure WinSubclassWindow returned; CountingEntryProc passes every message on to it.
PFNWP entryProc = nullptr;
int entrySeen = 0;
MRESULT CountingEntryProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == EM_SETTEXTLIMIT) ++entrySeen;
    return entryProc(hwnd, msg, mp1, mp2);
}

TEST_F(Controls, EntryFieldFocusReachesTheOwnerAsCodesOneAndTwo)
{
    controls.clear();
    HWND rec = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingDlgProc, 0, IDD_DEMO, nullptr);
    ASSERT_TRUE(rec);
    WinShowWindow(rec, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, rec);
    // Focus goes to the check box first and the queue is pumped for the full 50 ms, since the
    // predicate is never true; clearing afterwards drops notifications from opening and
    // activation.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(rec, ID_CHECK));
    pmtest::pumpUntil([] { return false; }, 50);
    controls.clear();
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(rec, ID_NAME));
    // The name field gains and then loses the focus, so EN_SETFOCUS must come before EN_KILLFOCUS.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(rec, ID_CHECK));
    pmtest::pumpUntil([] { return controls.size() >= 2; }, 2000);
    using P = std::pair<USHORT, USHORT>;
    EXPECT_EQ(controls, (std::vector<P>{{ID_NAME, EN_SETFOCUS}, {ID_NAME, EN_KILLFOCUS}}));
    WinDestroyWindow(rec);
}

TEST_F(Controls, ClickNotifiesTheOwnerWithCodeOne)
{
    controls.clear();
    HWND rec = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingDlgProc, 0, IDD_DEMO, nullptr);
    ASSERT_TRUE(rec);
    WinShowWindow(rec, TRUE);
    // Real mouse clicks through the Qt widgets, so the notifications come from the click path and
    // not from BM_CLICK.
    QTest::mouseClick(PmWidgetFromHwnd(WinWindowFromID(rec, ID_RADIO_B1)), Qt::LeftButton);
    QTest::mouseClick(PmWidgetFromHwnd(WinWindowFromID(rec, ID_CHECK)), Qt::LeftButton);
    pmtest::pumpUntil([] { return controls.size() >= 2; }, 2000);
    using P = std::pair<USHORT, USHORT>;
    EXPECT_EQ(controls, (std::vector<P>{{ID_RADIO_B1, BN_CLICKED}, {ID_CHECK, BN_CLICKED}}));
    WinDestroyWindow(rec);
}

TEST_F(Controls, SubclassingPutsTheNewProcedureFirst)
{
    HWND entry = WinWindowFromID(dlg, ID_NAME);
    entrySeen = 0;
    entryProc = WinSubclassWindow(entry, CountingEntryProc);
    ASSERT_NE(entryProc, nullptr);
    item(ID_NAME, EM_SETTEXTLIMIT, MPFROMSHORT(3));
    WinSetWindowText(entry, "abcdef");
    // 1 proves the new procedure saw EM_SETTEXTLIMIT before the old one handled it.
    EXPECT_EQ(entrySeen, 1);
    EXPECT_EQ(pmtest::windowText(entry), "abcdef");   // the old procedure still did its work
    // Putting the old procedure back answers the one it replaces; afterwards the counter stops
    // growing.
    EXPECT_EQ(WinSubclassWindow(entry, entryProc), CountingEntryProc);
    item(ID_NAME, EM_SETTEXTLIMIT, MPFROMSHORT(3));
    EXPECT_EQ(entrySeen, 1);
    // A null window cannot be subclassed and answers nullptr.
    EXPECT_EQ(WinSubclassWindow(0, CountingEntryProc), nullptr);
}

// The bar keeps what it shows within 0 and its limit; a limit of 0 shows it empty.
TEST_F(Controls, ProgressBarKeepsItsValueWithinTheLimit)
{
    // Created as a child of dlg with id 77, so item can reach it by that id.
    HWND bar = WinCreateWindow(dlg, WC_PROGRESS, "", WS_VISIBLE, 5, 5, 100, 10, dlg, HWND_TOP, 77, nullptr,
                               nullptr);
    ASSERT_TRUE(bar);
    struct Case {
        LONG limit, value, shownLimit, shownValue;
    } cases[] = {{0, 5, 0, 0}, {40, 12, 40, 12}, {40, 41, 40, 40}, {40, -3, 40, 0}, {10, 10, 10, 10}};
    for (const Case& c : cases) {
        EXPECT_TRUE(item(77, PGM_SETLIMIT, MPFROMLONG(c.limit)));
        EXPECT_TRUE(item(77, PGM_SETVALUE, MPFROMLONG(c.value)));
        EXPECT_EQ(item(77, PGM_QUERYLIMIT), c.shownLimit) << c.limit << " " << c.value;
        EXPECT_EQ(item(77, PGM_QUERYVALUE), c.shownValue) << c.limit << " " << c.value;
    }
    EXPECT_TRUE(item(77, PGM_SETLIMIT, MPFROMLONG(4)));
    // The last case left the value at 10, so a limit of 4 brings the shown value down to 4.
    EXPECT_EQ(item(77, PGM_QUERYVALUE), 4) << "a lower limit takes the value down with it";
    WinDestroyWindow(bar);
}

}  // namespace
