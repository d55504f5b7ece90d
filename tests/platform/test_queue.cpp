// The queue: posts from other threads wake the loop, WM_QUIT, sends, stale handles, WM_SAVEAPPLICATION.
#include "demo.h"
#include "pmtest.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Tests the calling thread's message queue. A post from another thread wakes a blocked WinGetMsg,
// and WM_QUIT makes WinGetMsg answer false only after earlier posts are read. WinSendMsg runs the
// procedure directly, destroyed handles are refused with an error record, window words are bounded
// by the class's extra bytes, a quit inside a dialog also ends the outer loop, the demo's save
// count follows a quit, and waiting timer ticks collapse into one message. countingProc answers
// WM_USER with mp1 plus one and passes everything else to WinDefWindowProc; object() registers it
// as COUNT with 4 bytes of window data and makes an object window with id 7.
MRESULT countingProc(HWND h, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_USER) return MRFROMLONG(LONGFROMMP(mp1) + 1);
    return WinDefWindowProc(h, msg, mp1, mp2);
}

class Queue : public PmTestFixture {
protected:
    // Registers COUNT again on each call and creates a new object window, so calling it twice
    // gives two windows.
    HWND object()
    {
        WinRegisterClass(hab, "COUNT", countingProc, 0, 4);
        return WinCreateWindow(HWND_OBJECT, "COUNT", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 7, nullptr, nullptr);
    }
};

TEST_F(Queue, PostFromAnotherThreadWakesTheWaitingLoop)
{
    HWND h = object();
    // The 100 ms delay lets WinGetMsg start waiting first, so the post is what wakes it.
    std::thread poster([h] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        WinPostMsg(h, WM_USER + 5, MPFROMLONG(42), 0);
    });
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    poster.join();
    EXPECT_EQ(q.hwnd, h);
    EXPECT_EQ(q.msg, WM_USER + 5);
    EXPECT_EQ(LONGFROMMP(q.mp1), 42u);
}

TEST_F(Queue, QuitEndsTheLoopAndSendCallsTheProcedureAtOnce)
{
    HWND h = object();
    // The send returns 9 + 1 = 10 at once, before anything is queued.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(h, WM_USER, MPFROMLONG(9), 0)), 10u);
    WinPostMsg(h, WM_USER + 1, 0, 0);
    // WM_QUIT is posted after WM_USER + 1, so the first WinGetMsg still returns that message and
    // only the second returns false.
    WinPostMsg(0, WM_QUIT, 0, 0);
    QMSG q;
    EXPECT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, WM_USER + 1);
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
}

TEST_F(Queue, StaleHandlesAreRefusedWithAReason)
{
    HWND old = object();
    ASSERT_TRUE(WinDestroyWindow(old));
    // The new window's handle must differ from the destroyed one, so the old handle stays invalid
    // even after its slot may be reused.
    HWND reused = object();
    EXPECT_NE(old, reused);
    EXPECT_FALSE(WinIsWindow(hab, old));
    EXPECT_FALSE(WinPostMsg(old, WM_USER, 0, 0));
    EXPECT_EQ(WinSendMsg(old, WM_USER, MPFROMLONG(1), 0), nullptr);
    EXPECT_FALSE(WinSetWindowText(old, "x"));
    // The record describes the last failing call, WinSetWindowText.
    PERRINFO info = WinGetErrorInfo(hab);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->idError, (ULONG)PMERR_INVALID_HWND);
    // offaoffszMsg is a byte offset from the start of the record to an array of USHORT offsets;
    // the first of these, also relative to the record, points to the message text.
    auto* offsets = reinterpret_cast<USHORT*>(reinterpret_cast<char*>(info) + info->offaoffszMsg);
    EXPECT_NE(std::string(reinterpret_cast<char*>(info) + offsets[0]).find("not valid"), std::string::npos);
    WinFreeErrorInfo(info);
}

// Each failing call the program reports on leaves its own reason, not one from an earlier failure.
TEST_F(Queue, EveryFailingCallLeavesItsOwnReason)
{
    HWND stale = object();
    WinDestroyWindow(stale);
    RECTL rc{};
    SWP swp{};
    POINTL pt{};
    SWP many[1] = {};
    many[0].hwnd = stale;
    many[0].fs = SWP_MOVE;
    struct Case {
        const char* call;
        std::function<bool()> fails;
    } cases[] = {
        {"WinQueryWindowRect", [&] { return !WinQueryWindowRect(stale, &rc); }},
        {"WinQueryWindowPos", [&] { return !WinQueryWindowPos(stale, &swp); }},
        {"WinSetWindowPos", [&] { return !WinSetWindowPos(stale, HWND_TOP, 1, 1, 1, 1, SWP_MOVE); }},
        {"WinSetMultWindowPos", [&] { return !WinSetMultWindowPos(hab, many, 1); }},
        {"WinMapWindowPoints", [&] { return !WinMapWindowPoints(stale, HWND_DESKTOP, &pt, 1); }},
        {"WinInvalidateRect", [&] { return !WinInvalidateRect(stale, nullptr, FALSE); }},
        {"WinEnableWindowUpdate", [&] { return !WinEnableWindowUpdate(stale, FALSE); }},
        {"WinEnableWindow", [&] { return !WinEnableWindow(stale, FALSE); }},
        {"WinSetWindowBits", [&] { return !WinSetWindowBits(stale, QWL_STYLE, 0, 1); }},
        {"WinSetWindowText", [&] { return !WinSetWindowText(stale, "x"); }},
        {"WinSetFocus", [&] { return !WinSetFocus(HWND_DESKTOP, stale); }},
        {"WinSetActiveWindow", [&] { return !WinSetActiveWindow(HWND_DESKTOP, stale); }},
        {"WinSetDlgItemText", [&] { return !WinSetDlgItemText(stale, 1, "x"); }},
        {"WinWindowFromID", [&] { return !WinWindowFromID(stale, 1); }},
        {"WinSendMsg", [&] { return !WinSendMsg(stale, WM_USER, MPFROMLONG(1), 0); }},
        {"WinSendDlgItemMsg", [&] { return !WinSendDlgItemMsg(stale, 1, WM_USER, MPFROMLONG(1), 0); }},
        {"WinDlgBox", [&] { return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, 4242, nullptr) == DID_ERROR; }},
    };
    // Before each case another error is set, so a case passes only if its own call replaced that
    // error.
    for (const Case& c : cases) {
        WinEndEnumWindows(0xDEAD);   // a different error first
        ASSERT_EQ(WinGetLastError(hab), (ULONG)PMERR_INVALID_HENUM);
        EXPECT_TRUE(c.fails()) << c.call;
        PERRINFO info = WinGetErrorInfo(hab);
        ASSERT_NE(info, nullptr) << c.call;
        // The code must differ from the earlier one, and a message longer than 10 characters shows
        // the call left a reason of its own.
        EXPECT_NE(info->idError, (ULONG)PMERR_INVALID_HENUM) << c.call;
        auto* offsets = reinterpret_cast<USHORT*>(reinterpret_cast<char*>(info) + info->offaoffszMsg);
        EXPECT_GT(std::string(reinterpret_cast<char*>(info) + offsets[0]).size(), 10u) << c.call;
        WinFreeErrorInfo(info);
    }
}

TEST_F(Queue, WindowWordsAndIds)
{
    HWND h = object();
    // 7 is the id given in object().
    EXPECT_EQ(WinQueryWindowUShort(h, QWS_ID), 7);
    EXPECT_TRUE(WinSetWindowULong(h, 0, 0xA5A5u));
    EXPECT_EQ(WinQueryWindowULong(h, 0), 0xA5A5u);
    // Offset 2 with 4 bytes would cover bytes 2 to 5, past the 4 bytes reserved at registration.
    EXPECT_FALSE(WinSetWindowULong(h, 2, 1));   // past the 4 bytes of window data
}

TEST_F(Queue, SaveApplicationOnlyWhenTheMainLoopEndsOnQuit)
{
    // Resets the log so saves counts only this test's requests.
    demoLog = DemoLog{};
    HWND client;
    HWND frame = DemoCreateFrame(&client);
    ASSERT_TRUE(frame);
    EXPECT_EQ(demoLog.saves, 0);
    WinPostMsg(client, WM_CLOSE, 0, 0);   // the client's default closing posts WM_QUIT
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
    EXPECT_EQ(demoLog.saves, 1);
    EXPECT_TRUE(WinIsWindow(hab, frame));   // the frame still exists when it is asked to save
    WinDestroyWindow(frame);
}

TEST_F(Queue, QuitInsideADialogEndsTheOuterLoopToo)
{
    DemoRegisterResources();
    // The lambda run for IDD_NEST posts WM_QUIT from inside the nested dialog.
    pmtest::answerDialog(IDD_NEST).run([](HWND) { WinPostMsg(0, WM_QUIT, 0, 0); });
    USHORT r = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, NESTDLGPROC, 0, IDD_NEST, nullptr);
    // The dialog ends with DID_CANCEL, and the outer queue still holds the quit, so its next
    // WinGetMsg returns false.
    EXPECT_EQ(r, DID_CANCEL);
    QMSG q;
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
}

// Ticks of timer 5 seen by timerProc; set to zero at the start of the test.
int timerTicks = 0;

MRESULT timerProc(HWND h, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    // Only id 5 is counted, so any other timer on the window is ignored.
    if (msg == WM_TIMER && SHORT1FROMMP(mp1) == 5) ++timerTicks;
    return WinDefWindowProc(h, msg, mp1, mp2);
}

// Ticks come through the queue; a loop that does not read it finds one waiting, not a pile.
TEST_F(Queue, TimerTicksWaitInTheQueueOneAtATimeUntilStopped)
{
    WinRegisterClass(hab, "TICKS", timerProc, 0, 0);
    HWND h = WinCreateWindow(HWND_OBJECT, "TICKS", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    timerTicks = 0;
    // Starting a timer with a window answers its id, here 5, with a 10 ms period.
    ASSERT_EQ(WinStartTimer(hab, h, 5, 10), 5);
    EXPECT_TRUE(pmtest::pumpUntil([] { return timerTicks >= 3; }, 3000));
    QMSG q;
    // Ten 15 ms waits cover several periods, yet peeking without removing must leave a single
    // WM_TIMER waiting.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE);   // Qt runs its timers, nothing is taken
    }
    int waiting = 0;
    while (WinPeekMsg(hab, &q, h, WM_TIMER, WM_TIMER, PM_REMOVE)) ++waiting;
    EXPECT_EQ(waiting, 1);
    EXPECT_TRUE(WinStopTimer(hab, h, 5));
    int before = timerTicks;
    pmtest::pumpUntil([] { return false; }, 100);
    // No tick may arrive during the 100 ms after the timer is stopped.
    EXPECT_EQ(timerTicks, before);
    // Stopping twice fails, and starting a timer with no window answers 0.
    EXPECT_FALSE(WinStopTimer(hab, h, 5));
    EXPECT_EQ(WinStartTimer(hab, 0, 5, 10), 0);
    WinDestroyWindow(h);
}

}  // namespace
