// Real Qt input reaching procedures as queue messages: clicks, keys, accelerators, filters, help, drops.
#include "demo.h"
#include "pmtest.h"
#include "../../platform/pm_hooks.h"

#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QElapsedTimer>



namespace {

class Input : public PmTestFixture {
protected:
    HWND client = 0, frame = 0;
    void SetUp() override
    {
        PmTestFixture::SetUp();
        demoLog = DemoLog{};
        frame = DemoCreateFrame(&client);
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 500, 400, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    }
    // The program's own loop: every message dispatched unless the filter says no.
    void loop(int ms, const std::function<bool(const QMSG&)>& keep = nullptr)
    {
        QMSG q;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (!WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) continue;
            if (!keep || keep(q)) WinDispatchMsg(hab, &q);
        }
    }
    size_t count(USHORT msg) { return std::count(demoLog.messages.begin(), demoLog.messages.end(), msg); }
};

TEST_F(Input, ClickOnTheClientArrivesInPmCoordinates)
{
    QWidget* w = PmWidgetFromHwnd(client);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(30, 10));
    loop(100);
    ASSERT_EQ(demoLog.clicks.size(), 1u);
    RECTL rc;
    WinQueryWindowRect(client, &rc);
    EXPECT_EQ(demoLog.clicks[0].first, 30);
    EXPECT_EQ(demoLog.clicks[0].second, rc.yTop - 1 - 10);
    EXPECT_EQ(count(WM_BUTTON1UP), 1u);
}

TEST_F(Input, PushButtonClickBecomesWmCommandAtTheOwner)
{
    HWND b = WinCreateWindow(client, WC_BUTTON, "Add", WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 10, 10,
                             80, 25, client, HWND_BOTTOM, 7, nullptr, nullptr);
    HWND other = WinCreateWindow(client, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN, 10, 50, 80, 20, client,
                                 HWND_TOP, 8, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, other);
    QTest::mouseClick(PmWidgetFromHwnd(b), Qt::LeftButton);
    loop(100);
    EXPECT_EQ(demoLog.commands, (std::vector<USHORT>{7}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other);   // BS_NOPOINTERFOCUS kept the focus where it was
}

TEST_F(Input, TypingReachesTheEntryFieldThroughTheQueue)
{
    HWND e = WinCreateWindow(client, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN, 10, 50, 120, 20, client,
                             HWND_TOP, 8, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, e);
    QTest::keyClicks(PmWidgetFromHwnd(e), "abc");
    EXPECT_EQ(pmtest::windowText(e), "");   // nothing happens until the loop dispatches the keys
    loop(100);
    EXPECT_EQ(pmtest::windowText(e), "abc");
}

TEST_F(Input, AcceleratorFiresAtDispatchAndAFilteredKeyNeverDoes)
{
    HWND e = WinCreateWindow(client, WC_ENTRYFIELD, "", WS_VISIBLE, 10, 50, 120, 20, client, HWND_TOP, 8, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, e);
    pmtest::answerDialog(IDD_DEMO).press(DID_CANCEL);
    QTest::keyClick(PmWidgetFromHwnd(e), Qt::Key_D, Qt::ControlModifier);
    loop(150);
    EXPECT_EQ(demoLog.commands, (std::vector<USHORT>{IDM_SHOWDIALOG}));
    EXPECT_EQ(pmtest::windowText(e), "");   // the key became the command, not text
    // A busy loop that discards WM_CHAR: no command, no text.
    demoLog.commands.clear();
    QTest::keyClick(PmWidgetFromHwnd(e), Qt::Key_D, Qt::ControlModifier);
    QTest::keyClicks(PmWidgetFromHwnd(e), "xy");
    loop(150, [](const QMSG& q) { return q.msg != WM_CHAR; });
    EXPECT_TRUE(demoLog.commands.empty());
    EXPECT_EQ(pmtest::windowText(e), "");
    loop(50);   // and nothing was kept for later
    EXPECT_EQ(pmtest::windowText(e), "");
}

TEST_F(Input, AcceleratorOfADisabledMenuItemDoesNotFire)
{
    // The client disables IDM_DISABLED whenever a menu is initialised.
    QTest::keyClick(PmWidgetFromHwnd(client), Qt::Key_I, Qt::ControlModifier);
    loop(100);
    EXPECT_EQ(count(WM_INITMENU), 1u);
    EXPECT_EQ(count(WM_MENUEND), 1u);
    EXPECT_TRUE(demoLog.commands.empty());
}

HWND hookActive = 0;
USHORT hookId = 0;
int hookCalls = 0;
void recordHelp(HWND active, USHORT id)
{
    hookActive = active;
    hookId = id;
    ++hookCalls;
}

TEST_F(Input, F1AndHelpButtonsCallTheHelpHookWithTheFocusId)
{
    PmSetHelpHook(recordHelp);
    hookCalls = 0;
    pmtest::answerDialog(IDD_DEMO).run([&](HWND d) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, ID_NAME));
        QTest::keyClick(PmWidgetFromHwnd(WinWindowFromID(d, ID_NAME)), Qt::Key_F1);
        loop(50);
        EXPECT_EQ(hookCalls, 1);
        EXPECT_EQ(hookActive, d);
        EXPECT_EQ(hookId, ID_NAME);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, ID_CHECK));
        QTest::mouseClick(PmWidgetFromHwnd(WinWindowFromID(d, ID_HELP)), Qt::LeftButton);
        loop(50);
        EXPECT_EQ(hookCalls, 2);
        EXPECT_EQ(hookId, ID_CHECK);   // the Help button did not take the focus
    }).press(DID_CANCEL);
    WinDlgBox(HWND_DESKTOP, client, DEMODLGPROC, 0, IDD_DEMO, nullptr);
    PmSetHelpHook(nullptr);
}

void drop(QWidget* w, const QStringList& paths, bool* accepted)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &enter);
    *accepted = enter.isAccepted();
    if (!*accepted) return;
    QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &dropEvent);
}

TEST_F(Input, DroppedFilesArriveAsABlockBehindTheHeader)
{
    bool accepted = false;
    drop(PmWidgetFromHwnd(client), {"/tmp/a file.txt", "/tmp/b.zip"}, &accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(count(WM_FILEDROPQUERY), 1u);
    loop(50);
    EXPECT_EQ(demoLog.dropped, "/tmp/a file.txt\n/tmp/b.zip");
    // A name holding a line break cannot be told apart from two names: the drop is refused.
    demoLog.dropped.clear();
    drop(PmWidgetFromHwnd(client), {"/tmp/x\n/etc/passwd"}, &accepted);
    EXPECT_FALSE(accepted);
    loop(50);
    EXPECT_EQ(demoLog.dropped, "");
    demoLog.acceptDrops = false;
    drop(PmWidgetFromHwnd(client), {"/tmp/c"}, &accepted);
    EXPECT_FALSE(accepted);
    loop(50);
    EXPECT_EQ(demoLog.dropped, "");
}

}  // namespace

namespace {

TEST_F(Input, MenuOpensWithInitMenuAndItsItemsPostCommands)
{
    auto* bar = qobject_cast<QMenuBar*>(PmWidgetFromHwnd(WinWindowFromID(frame, FID_MENU)));
    ASSERT_NE(bar, nullptr);
    QAction* options = bar->actions().at(1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(options).center());
    loop(100);
    EXPECT_EQ(count(WM_INITMENU), 1u);
    QMenu* pull = options->menu();
    ASSERT_TRUE(pull->isVisible());
    QAction* checked = pull->actions().at(0);
    checked->trigger();
    pull->hide();
    loop(100);
    EXPECT_EQ(count(WM_MENUEND), 1u);
    EXPECT_EQ(demoLog.commands, (std::vector<USHORT>{IDM_CHECKED}));
    // Only the program moves check marks: the click did not toggle it.
    HWND menu = WinWindowFromID(frame, FID_MENU);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(IDM_CHECKED, TRUE), MPFROMSHORT(MIA_CHECKED))),
              MIA_CHECKED);
}

TEST_F(Input, ExitFromTheMenuClosesThroughTheFrame)
{
    auto* bar = qobject_cast<QMenuBar*>(PmWidgetFromHwnd(WinWindowFromID(frame, FID_MENU)));
    QAction* exit = bar->actions().at(0)->menu()->actions().at(2);
    exit->trigger();
    QMSG q;
    int dispatched = 0;
    while (WinGetMsg(hab, &q, 0, 0, 0) && dispatched++ < 100) WinDispatchMsg(hab, &q);
    EXPECT_LT(dispatched, 100);   // the loop ended on WM_QUIT
    EXPECT_EQ(count(WM_CLOSE), 1u);
    EXPECT_TRUE(demoLog.commands.empty());
}

TEST_F(Input, AltLetterOpensTheMenuOfThatMnemonic)
{
    auto* bar = qobject_cast<QMenuBar*>(PmWidgetFromHwnd(WinWindowFromID(frame, FID_MENU)));
    QTest::keyClick(PmWidgetFromHwnd(client), Qt::Key_O, Qt::AltModifier);
    loop(100);
    EXPECT_TRUE(bar->actions().at(1)->menu()->isVisible());
    bar->actions().at(1)->menu()->hide();
}

}  // namespace

namespace {

// F1 in the menus asks about the highlighted item: in an open pull-down, and on the bar itself
// when Esc has closed the pull-down but left the item highlighted from the keyboard.
TEST_F(Input, F1InTheMenusNamesTheHighlightedItem)
{
    auto* bar = qobject_cast<QMenuBar*>(PmWidgetFromHwnd(WinWindowFromID(frame, FID_MENU)));
    ASSERT_NE(bar, nullptr);
    WinSetFocus(HWND_DESKTOP, client);
    PmSetHelpHook(recordHelp);
    hookCalls = 0;
    QTest::keyClick(PmWidgetFromHwnd(client), Qt::Key_O, Qt::AltModifier);
    loop(100);
    QMenu* pull = bar->actions().at(1)->menu();
    ASSERT_TRUE(pull->isVisible());
    pull->setActiveAction(pull->actions().at(0));
    QTest::keyClick(pull, Qt::Key_F1);
    loop(50);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(hookId, IDM_CHECKED);
    // Help ends the menu as a choice would: the keyboard is the window's again.
    EXPECT_FALSE(pull->isVisible());
    EXPECT_FALSE(bar->hasFocus());
    QTest::keyClick(PmWidgetFromHwnd(client), Qt::Key_O, Qt::AltModifier);
    loop(100);
    ASSERT_TRUE(pull->isVisible());
    QTest::keyClick(pull, Qt::Key_Escape);
    loop(100);
    ASSERT_FALSE(pull->isVisible());
    ASSERT_TRUE(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_F1);
    loop(50);
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(hookId, IDM_OPTIONS);
    EXPECT_EQ(hookActive, frame);
    EXPECT_FALSE(bar->hasFocus());
    // Back in the client, F1 asks about the focus window again.
    WinSetFocus(HWND_DESKTOP, client);
    QTest::keyClick(PmWidgetFromHwnd(client), Qt::Key_F1);
    loop(50);
    EXPECT_EQ(hookCalls, 3);
    EXPECT_EQ(hookId, WinQueryWindowUShort(client, QWS_ID));
    PmSetHelpHook(nullptr);
}

}  // namespace
