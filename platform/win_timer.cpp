// Timers: WinStartTimer and WinStopTimer, whose ticks reach the window as WM_TIMER through the queue.
#include "win_internal.h"

#include <QTimer>
#include <map>
#include <utility>

namespace pm {
namespace {

using TimerKey = std::pair<HWND, USHORT>;

// A tick is posted, never sent: the window's procedure runs where its loop reads the queue,
// so a timer never breaks into a procedure at work. A window that has gone ends its timers.
std::map<TimerKey, QTimer*> timers;

void stop(const TimerKey& key)
{
    auto it = timers.find(key);
    if (it == timers.end()) return;
    it->second->stop();
    it->second->deleteLater();
    timers.erase(it);
}

void tick(const TimerKey& key)
{
    if (!isLive(key.first)) return stop(key);
    postUnlessWaiting(key.first, WM_TIMER, MPFROMSHORT(key.second));
}

}  // namespace
}  // namespace pm

using namespace pm;

USHORT WinStartTimer(HAB, HWND hwnd, USHORT idTimer, ULONG dtTimeout)
{
    if (!onMainThread()) return fail(PMERR_NOT_MAIN_THREAD, "WinStartTimer: timers belong to the main thread"), 0;
    if (!find(hwnd) || idTimer == 0) return fail(PMERR_INVALID_PARAMETER, "WinStartTimer: no window or no timer id"), 0;
    TimerKey key{hwnd, idTimer};
    QTimer*& timer = timers[key];
    if (!timer) {
        timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [key] { tick(key); });
    }
    timer->start(static_cast<int>(dtTimeout));
    PmClearLastError();
    return idTimer;
}

BOOL WinStopTimer(HAB, HWND hwnd, USHORT idTimer)
{
    if (!onMainThread()) return fail(PMERR_NOT_MAIN_THREAD, "WinStopTimer: timers belong to the main thread");
    TimerKey key{hwnd, idTimer};
    if (!timers.count(key)) return fail(PMERR_INVALID_PARAMETER, "WinStopTimer: no such timer");
    stop(key);
    return TRUE;
}
