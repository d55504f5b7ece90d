// List box answers: insertion, selection walks in both selection modes, long listings.
#include "demo.h"
#include "pmtest.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>
#include <cstdio>

// Drives a list box window through its messages and checks what it answers: insertion indices and
// errors, selection walks under both values of LS_MULTIPLESEL, owner notifications, range
// selection, lines supplied by a callback and the horizontal scroll range. For each test the
// fixture's SetUp makes a demo frame with a 300 by 200 list box in its client. The helpers send
// messages, fill numbered lines, walk the selection from LIT_FIRST to LIT_NONE and click lines
// through the Qt scroll area that PmWidgetFromHwnd returns for the list handle. Clicks go through
// the real viewport, so each is followed by a short pump before the list is queried.
QWidget* PmWidgetFromHwnd(HWND hwnd);

namespace {

class ListBox : public PmTestFixture {
protected:
    // Filled by SetUp: list is the control under test, with id 9999, and its owner and parent is
    // client.
    HWND client = 0, frame = 0, list = 0;

    void SetUp() override
    {
        PmTestFixture::SetUp();
        frame = DemoCreateFrame(&client);
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 400, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        // LS_MULTIPLESEL starts on; tests that need the single-selection answers clear it with
        // setMultiple.
        list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE | LS_MULTIPLESEL | LS_NOADJUSTPOS, 10, 10,
                               300, 200, client, HWND_TOP, 9999, nullptr, nullptr);
    }

    // Packs both parameters as LONGs and reads the reply as a signed LONG, so negative answers
    // such as LIT_ERROR and LIT_NONE compare directly.
    LONG send(USHORT msg, LONG mp1, LONG mp2 = 0)
    {
        return SLONGFROMMR(WinSendMsg(list, msg, MPFROMLONG(mp1), MPFROMLONG(mp2)));
    }

    // Appends n lines at LIT_END, so in a list that was empty index i holds "line i".
    void fill(int n)
    {
        for (int i = 0; i < n; ++i) {
            std::string line = "line " + std::to_string(i);
            WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(line.c_str()));
        }
    }

    // Asks for the first selected index, then for the next one after each index found, and stops
    // at LIT_NONE; an empty vector means nothing is selected.
    std::vector<LONG> walk()
    {
        std::vector<LONG> out;
        for (LONG i = send(LM_QUERYSELECTION, LIT_FIRST); i != LIT_NONE; i = send(LM_QUERYSELECTION, i)) out.push_back(i);
        return out;
    }

    // The mask limits the change to LS_MULTIPLESEL, so every other style bit keeps its value.
    void setMultiple(bool on) { WinSetWindowBits(list, QWL_STYLE, on ? LS_MULTIPLESEL : 0, LS_MULTIPLESEL); }

    // The buffer is zeroed, so if nothing is written the result is an empty string.
    std::string text(LONG index)
    {
        char buf[64] = {};
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROMLBQUERY(index, sizeof buf), buf);
        return buf;
    }

    // Number of WM_CONTROL messages in the demo log, used as the count of notifications the owner
    // received.
    long controls() const { return std::count(demoLog.messages.begin(), demoLog.messages.end(), WM_CONTROL); }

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
    // The cases run in order on one list: b goes to 0, d to 1, a at 0 makes a, b, d, then sorted
    // insertion puts c at 2, giving a, b, c, d.
    struct Case {
        LONG index;
        const char* text;
        LONG answer;
    } cases[] = {
        {LIT_END, "b", 0}, {LIT_END, "d", 1}, {0, "a", 0}, {LIT_SORTASCENDING, "c", 2},
        {99, "x", LIT_ERROR}, {LIT_END, nullptr, LIT_ERROR},
    };
    // Index 99 is past the end and the last case has no text; both answer LIT_ERROR and add
    // nothing, so the count stays at 4.
    for (const Case& c : cases)
        EXPECT_EQ(SLONGFROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(c.index), MPFROMP(c.text))), c.answer) << c.text;
    EXPECT_EQ(send(LM_QUERYITEMCOUNT, 0), 4);
    char buf[8];
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROMLBQUERY(2, sizeof buf), buf);
    EXPECT_STREQ(buf, "c");
    EXPECT_TRUE(send(LM_DELETEALL, 0));
    EXPECT_EQ(send(LM_QUERYITEMCOUNT, 0), 0);
    // After LM_DELETEALL the first selection query already answers LIT_NONE.
    EXPECT_EQ(send(LM_QUERYSELECTION, LIT_FIRST), LIT_NONE);
}

TEST_F(ListBox, MultipleSelectionWalksInAscendingOrder)
{
    fill(10);
    // The lines are selected out of order, but the walk follows line order, so it comes back
    // ascending.
    for (LONG i : {7, 2, 5}) send(LM_SELECTITEM, i, TRUE);
    EXPECT_EQ(walk(), (std::vector<LONG>{2, 5, 7}));
    send(LM_SELECTITEM, 5, FALSE);
    EXPECT_EQ(walk(), (std::vector<LONG>{2, 7}));
    // Index 10 is one past the last of the ten lines, so the selection is refused.
    EXPECT_FALSE(send(LM_SELECTITEM, 10, TRUE));
    // LIT_NONE with FALSE clears every selected line at once.
    send(LM_SELECTITEM, LIT_NONE, FALSE);
    EXPECT_TRUE(walk().empty());
}

// Cleared LS_MULTIPLESEL: the clicked line when it is selected, else the first selected one;
// switching the bit never changes the selection.
TEST_F(ListBox, SingleSelectionQueryWhileTheBitIsCleared)
{
    // Clicks toggle, so {2, 5, 5} leaves only 2 selected and {3, 3} leaves nothing, which gives
    // LIT_NONE.
    struct Case {
        std::vector<int> clicks;   // lines clicked in order (each click toggles)
        LONG answer;
    } cases[] = {
        {{4}, 4}, {{1, 6}, 6}, {{6, 1}, 1}, {{2, 5, 5}, 2}, {{3, 3}, LIT_NONE},
    };
    fill(8);
    for (const Case& c : cases) {
        // Each case starts with nothing selected; LS_MULTIPLESEL is on again here because the
        // previous case turned it back on.
        send(LM_SELECTITEM, LIT_NONE, FALSE);
        for (int line : c.clicks) clickLine(line);
        // Recorded in multiple mode so the check after switching the bit off and on can show the
        // selection did not change.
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
    // Clears the log so only messages caused by this double click are counted.
    demoLog = DemoLog{};
    auto* area = static_cast<QAbstractScrollArea*>(PmWidgetFromHwnd(list));
    int h = area->fontMetrics().height();
    // What Qt delivers for a real double click: the second press comes before the double click.
    QPoint at(20, 3 * h + h / 2);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(area->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(area->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, at);
    // Pumps for up to 2000 ms and stops as soon as the owner has logged a WM_BUTTON1DBLCLK.
    pmtest::pumpUntil([] {
        return std::count(demoLog.messages.begin(), demoLog.messages.end(), WM_BUTTON1DBLCLK) > 0;
    }, 2000);
    // Exactly one is expected, so the extra press before the double click must not add a second.
    EXPECT_EQ(std::count(demoLog.messages.begin(), demoLog.messages.end(), WM_BUTTON1DBLCLK), 1);
    setMultiple(false);
    // With the bit cleared, the line under the clicks is the one reported.
    EXPECT_EQ(send(LM_QUERYSELECTION, LIT_FIRST), 3);
}

TEST_F(ListBox, HundredThousandLinesFillSelectAndWalk)
{
    const int n = 100000;
    // Updates stay off while 100000 lines are filled and selected, and are turned back on before
    // the checks.
    WinEnableWindowUpdate(list, FALSE);
    fill(n);
    for (LONG i = 0; i < n; ++i) send(LM_SELECTITEM, i, TRUE);
    WinEnableWindowUpdate(list, TRUE);
    EXPECT_EQ(send(LM_QUERYITEMCOUNT, 0), n);
    LONG count = 0, last = -1;
    // Each index must be larger than the one before, so the walk is strictly ascending and repeats
    // no line; with count equal to n, every line is visited.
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

// What the owner sees of a range selection is what one LM_SELECTITEM per line would give:
// the same lines selected, in either selection mode, and the same notifications.
TEST_F(ListBox, SelectingARangeIsLikeSelectingEachLine)
{
    // multiple is the mode for the change, before the lines selected first, first to last an
    // inclusive range set to on, and after the expected walk. In single mode, selecting 1 to 3
    // line by line leaves only 3, and deselecting 2 to 4 leaves 7 because 7 is outside the range.
    struct Case {
        bool multiple;
        std::vector<LONG> before;
        LONG first, last;
        BOOL on;
        std::vector<LONG> after;
    } cases[] = {
        {true, {}, 2, 5, TRUE, {2, 3, 4, 5}},
        {true, {0, 9}, 0, 9, TRUE, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {true, {1, 3, 4, 8}, 3, 6, FALSE, {1, 8}},
        {true, {6}, 6, 6, TRUE, {6}},
        {false, {}, 1, 3, TRUE, {3}},
        {false, {7}, 2, 4, FALSE, {7}},
    };
    fill(10);
    for (const Case& c : cases) {
        // Index 0 holds the outcome of one LM_SELECTITEM per line and index 1 the outcome of
        // PmSelectListBoxRange.
        std::vector<LONG> results[2];
        long notices[2];
        for (int way = 0; way < 2; ++way) {
            // The starting lines are selected with the bit on so that several can be set even for
            // a single-mode case; only then is the case's mode applied.
            setMultiple(true);
            send(LM_SELECTITEM, LIT_NONE, FALSE);
            for (LONG line : c.before) send(LM_SELECTITEM, line, TRUE);
            setMultiple(c.multiple);
            long before = controls();
            if (way == 0)
                for (LONG line = c.first; line <= c.last; ++line) send(LM_SELECTITEM, line, c.on);
            else
                EXPECT_TRUE(PmSelectListBoxRange(list, c.first, c.last, c.on));
            // The notice count is the number of WM_CONTROL messages logged during the change
            // alone.
            notices[way] = controls() - before;
            results[way] = walk();
        }
        EXPECT_EQ(results[1], c.after) << c.first << "-" << c.last;
        EXPECT_EQ(results[0], results[1]) << c.first << "-" << c.last;
        // Both ways must send the owner the same number of notifications.
        EXPECT_EQ(notices[0], notices[1]) << c.first << "-" << c.last;
    }
}

TEST_F(ListBox, ARangeOutsideTheLinesChangesNothing)
{
    fill(10);
    send(LM_SELECTITEM, 4, TRUE);
    EXPECT_FALSE(PmSelectListBoxRange(list, 5, 10, TRUE));
    EXPECT_FALSE(PmSelectListBoxRange(list, -1, 3, TRUE));
    // first greater than last is an empty range: it is accepted and nothing changes.
    EXPECT_TRUE(PmSelectListBoxRange(list, 3, 2, FALSE)) << "an empty range";
    EXPECT_EQ(walk(), (std::vector<LONG>{4}));
    EXPECT_FALSE(PmSelectListBoxRange(client, 0, 1, TRUE)) << "not a list box";
}

// Line source for PmSetListBoxLines. It counts each call through the calls pointer and writes
// "made " and the index, cut to size by snprintf.
void MakeLine(LONG index, char* buffer, ULONG size, PVOID calls)
{
    ++*static_cast<long*>(calls);
    std::snprintf(buffer, size, "made %ld", static_cast<long>(index));
}

// Lines made on demand answer as inserted ones do; changing one line turns them all into
// lines of the list box's own, after which the owner is no longer asked.
TEST_F(ListBox, LinesMadeOnDemandAnswerLikeInsertedOnes)
{
    long calls = 0;
    fill(3);
    send(LM_SELECTITEM, 1, TRUE);
    // Replacing the lines drops the three inserted ones and their selection.
    ASSERT_TRUE(PmSetListBoxLines(list, 20000, MakeLine, &calls));
    EXPECT_EQ(send(LM_QUERYITEMCOUNT, 0), 20000);
    EXPECT_TRUE(walk().empty()) << "the new lines come unselected";
    EXPECT_EQ(text(0), "made 0");
    EXPECT_EQ(text(19999), "made 19999");
    EXPECT_EQ(send(LM_QUERYITEMTEXTLENGTH, 12), 7);
    for (LONG i : {7, 3, 19999}) send(LM_SELECTITEM, i, TRUE);
    EXPECT_EQ(walk(), (std::vector<LONG>{3, 7, 19999}));
    pmtest::pumpUntil([] { return false; }, 50);

    // Inserting at 1 shifts every later line up by one, so the selected 3, 7 and 19999 become 4, 8
    // and 20000.
    EXPECT_EQ(SLONGFROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(1), MPFROMP("new"))), 1);
    EXPECT_EQ(send(LM_QUERYITEMCOUNT, 0), 20001);
    EXPECT_EQ(text(0), "made 0");
    EXPECT_EQ(text(1), "new");
    EXPECT_EQ(text(20000), "made 19999");
    EXPECT_EQ(walk(), (std::vector<LONG>{4, 8, 20000}));
    long callsBefore = calls;
    EXPECT_EQ(text(2), "made 1");
    pmtest::pumpUntil([] { return false; }, 50);
    EXPECT_EQ(calls, callsBefore);

    ASSERT_TRUE(PmSetListBoxLines(list, 2, MakeLine, &calls));
    EXPECT_TRUE(send(LM_DELETEALL, 0));
    EXPECT_EQ(send(LM_QUERYITEMCOUNT, 0), 0);
    // A negative count, a null callback and a handle that is not a list box are all refused.
    EXPECT_FALSE(PmSetListBoxLines(list, -1, MakeLine, &calls));
    EXPECT_FALSE(PmSetListBoxLines(list, 1, nullptr, nullptr));
    EXPECT_FALSE(PmSetListBoxLines(client, 1, MakeLine, &calls)) << "not a list box";
}

// The horizontal range lets the widest line be seen whole in any font: a fixed-pitch one
// (whatever it says of itself) by counting characters, a proportional one by measuring.
TEST_F(ListBox, TheHorizontalRangeCoversTheWidestLineInEveryFont)
{
    // 150 narrow and 150 wide characters differ greatly in width in a proportional font and match
    // in a fixed-pitch one, so the wide line is always at least as wide as the others.
    const std::string narrow(150, 'i'), wide(150, 'W');
    for (const std::string& line : {narrow, wide, narrow})
        WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(line.c_str()));
    auto* area = static_cast<QAbstractScrollArea*>(PmWidgetFromHwnd(list));
    int tried = 0;
    for (const char* font : {"10.DejaVu Sans Mono", "10.Noto Sans Mono", "10.DejaVu Sans", "12.System Monospaced"}) {
        std::string name(font);
        // A font that cannot be set is skipped; at least two must take for the test to count.
        if (!WinSetPresParam(list, PP_FONTNAMESIZE, static_cast<ULONG>(name.size() + 1), name.data()))
            continue;
        ++tried;
        pmtest::pumpUntil([] { return false; }, 50);
        // Measures the wide line in the font the widget actually ended up with after the change.
        qreal widest = QFontMetricsF(area->font()).horizontalAdvance(QString::fromStdString(wide));
        // The scrollable width is the scroll bar's maximum plus the visible width; it must cover
        // the wide line with at most 8 pixels to spare.
        int range = area->horizontalScrollBar()->maximum() + area->viewport()->width();
        EXPECT_GE(range, widest) << font;
        EXPECT_LE(range, widest + 8) << font;
    }
    EXPECT_GE(tried, 2);
}

}  // namespace
