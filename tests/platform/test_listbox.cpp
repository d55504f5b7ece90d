// List box answers: insertion, selection walks in both selection modes, long listings.
#include "demo.h"
#include "pmtest.h"

#include <QAbstractScrollArea>
#include <QTest>

QWidget* PmWidgetFromHwnd(HWND hwnd);

namespace {

class ListBox : public PmTestFixture {
protected:
    HWND client = 0, frame = 0, list = 0;

    void SetUp() override
    {
        PmTestFixture::SetUp();
        frame = DemoCreateFrame(&client);
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 400, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE | LS_MULTIPLESEL | LS_NOADJUSTPOS, 10, 10,
                               300, 200, client, HWND_TOP, 9999, nullptr, nullptr);
    }

    LONG send(USHORT msg, LONG mp1, LONG mp2 = 0)
    {
        return SLONGFROMMR(WinSendMsg(list, msg, MPFROMLONG(mp1), MPFROMLONG(mp2)));
    }

    void fill(int n)
    {
        for (int i = 0; i < n; ++i) {
            std::string line = "line " + std::to_string(i);
            WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(line.c_str()));
        }
    }

    std::vector<LONG> walk()
    {
        std::vector<LONG> out;
        for (LONG i = send(LM_QUERYSELECTION, LIT_FIRST); i != LIT_NONE; i = send(LM_QUERYSELECTION, i)) out.push_back(i);
        return out;
    }

    void setMultiple(bool on) { WinSetWindowBits(list, QWL_STYLE, on ? LS_MULTIPLESEL : 0, LS_MULTIPLESEL); }

    void clickLine(int line)
    {
        auto* area = static_cast<QAbstractScrollArea*>(PmWidgetFromHwnd(list));
        int h = area->fontMetrics().height();
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(20, line * h + h / 2));
        pmtest::pumpUntil([] { return false; }, 50);
    }
};

TEST_F(ListBox, InsertAnswersIndicesAndErrors)
{
    struct Case {
        LONG index;
        const char* text;
        LONG answer;
    } cases[] = {
        {LIT_END, "b", 0}, {LIT_END, "d", 1}, {0, "a", 0}, {LIT_SORTASCENDING, "c", 2},
        {99, "x", LIT_ERROR}, {LIT_END, nullptr, LIT_ERROR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SLONGFROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(c.index), MPFROMP(c.text))), c.answer) << c.text;
    EXPECT_EQ(send(LM_QUERYITEMCOUNT, 0), 4);
    char buf[8];
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROMLBQUERY(2, sizeof buf), buf);
    EXPECT_STREQ(buf, "c");
    EXPECT_TRUE(send(LM_DELETEALL, 0));
    EXPECT_EQ(send(LM_QUERYITEMCOUNT, 0), 0);
    EXPECT_EQ(send(LM_QUERYSELECTION, LIT_FIRST), LIT_NONE);
}

TEST_F(ListBox, MultipleSelectionWalksInAscendingOrder)
{
    fill(10);
    for (LONG i : {7, 2, 5}) send(LM_SELECTITEM, i, TRUE);
    EXPECT_EQ(walk(), (std::vector<LONG>{2, 5, 7}));
    send(LM_SELECTITEM, 5, FALSE);
    EXPECT_EQ(walk(), (std::vector<LONG>{2, 7}));
    EXPECT_FALSE(send(LM_SELECTITEM, 10, TRUE));
    send(LM_SELECTITEM, LIT_NONE, FALSE);
    EXPECT_TRUE(walk().empty());
}

// Cleared LS_MULTIPLESEL: the clicked line when it is selected, else the first selected one;
// switching the bit never changes the selection.
TEST_F(ListBox, SingleSelectionQueryWhileTheBitIsCleared)
{
    struct Case {
        std::vector<int> clicks;   // lines clicked in order (each click toggles)
        LONG answer;
    } cases[] = {
        {{4}, 4}, {{1, 6}, 6}, {{6, 1}, 1}, {{2, 5, 5}, 2}, {{3, 3}, LIT_NONE},
    };
    fill(8);
    for (const Case& c : cases) {
        send(LM_SELECTITEM, LIT_NONE, FALSE);
        for (int line : c.clicks) clickLine(line);
        std::vector<LONG> before = walk();
        setMultiple(false);
        EXPECT_EQ(send(LM_QUERYSELECTION, LIT_FIRST), c.answer);
        setMultiple(true);
        EXPECT_EQ(walk(), before);
    }
}

TEST_F(ListBox, DoubleClickReachesTheOwnerAsButton1DblClk)
{
    fill(5);
    demoLog = DemoLog{};
    auto* area = static_cast<QAbstractScrollArea*>(PmWidgetFromHwnd(list));
    int h = area->fontMetrics().height();
    // What Qt delivers for a real double click: the second press comes before the double click.
    QPoint at(20, 3 * h + h / 2);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(area->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(area->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, at);
    pmtest::pumpUntil([] {
        return std::count(demoLog.messages.begin(), demoLog.messages.end(), WM_BUTTON1DBLCLK) > 0;
    }, 2000);
    EXPECT_EQ(std::count(demoLog.messages.begin(), demoLog.messages.end(), WM_BUTTON1DBLCLK), 1);
    setMultiple(false);
    EXPECT_EQ(send(LM_QUERYSELECTION, LIT_FIRST), 3);
}

TEST_F(ListBox, HundredThousandLinesFillSelectAndWalk)
{
    const int n = 100000;
    WinEnableWindowUpdate(list, FALSE);
    fill(n);
    for (LONG i = 0; i < n; ++i) send(LM_SELECTITEM, i, TRUE);
    WinEnableWindowUpdate(list, TRUE);
    EXPECT_EQ(send(LM_QUERYITEMCOUNT, 0), n);
    LONG count = 0, last = -1;
    for (LONG i = send(LM_QUERYSELECTION, LIT_FIRST); i != LIT_NONE; i = send(LM_QUERYSELECTION, i)) {
        EXPECT_GT(i, last);
        last = i;
        ++count;
    }
    EXPECT_EQ(count, n);
    char buf[32];
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROMLBQUERY(99999, sizeof buf), buf);
    EXPECT_STREQ(buf, "line 99999");
}

}  // namespace
