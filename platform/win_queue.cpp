// Anchor block and the one message queue: get, peek, dispatch, post (any thread), send, WM_QUIT.
#include "win_internal.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSessionManager>
#include <QScreen>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace pm {
namespace {

constexpr HAB theAnchorBlock = 0x7F000001;
constexpr HMQ theQueue = 0x7F000002;

// Input taken from Qt waits here with its original event until it is dispatched; an input
// message that its loop fetched and then chose not to dispatch is forgotten at the next fetch.
struct Stashed {
    QEvent* event = nullptr;
    QPointer<QWidget> target;
};

// The input message being dispatched, so that the default procedure can hand the original
// event back to the Qt widget.
struct CurrentInput {
    HWND hwnd;
    USHORT msg;
    ULONG stash;
    bool replayed;
};

class Waker : public QObject {
public:
    bool event(QEvent* e) override { return e->type() == QEvent::User || QObject::event(e); }
};

std::mutex queueLock;
std::deque<QMSG> queue;
std::map<ULONG, Stashed> stash;
std::set<ULONG> fetchedNotDispatched;
ULONG nextStash = 1;
std::vector<CurrentInput> current;
int depth = 0;
bool quitToRepost = false;
bool saveSent = false;
bool replaying = false;
bool initialized = false;
QPointer<Waker> waker;
std::atomic<bool> wakePending{false};
QElapsedTimer queueClock;
QApplication* ownApp = nullptr;

void wake()
{
    if (!waker || wakePending.exchange(true)) return;
    QCoreApplication::postEvent(waker.data(), new QEvent(QEvent::User));
}

void forget(ULONG id)
{
    auto it = stash.find(id);
    if (it == stash.end()) return;
    delete it->second.event;
    stash.erase(it);
}

bool matches(const QMSG& m, HWND filter, USHORT first, USHORT last)
{
    if (m.msg == WM_QUIT) return true;
    if (filter && m.hwnd != filter) return false;
    if (first == 0 && last == 0) return true;
    return m.msg >= first && m.msg <= last;
}

bool take(PQMSG out, HWND filter, USHORT first, USHORT last, bool remove)
{
    std::lock_guard<std::mutex> g(queueLock);
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!matches(*it, filter, first, last)) continue;
        *out = *it;
        if (remove) queue.erase(it);
        return true;
    }
    return false;
}

POINTL pointerPosition()
{
    QPoint p = QCursor::pos();
    return POINTL{p.x(), screenHeight() - 1 - p.y()};
}

void enqueue(const QMSG& m)
{
    {
        std::lock_guard<std::mutex> g(queueLock);
        queue.push_back(m);
    }
    wake();
}

void forgetUndispatched()
{
    for (ULONG id : fetchedNotDispatched) forget(id);
    fetchedNotDispatched.clear();
}

void ensureApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "veska";
    static char* argv[] = {name, nullptr};
    ownApp = new QApplication(argc, argv);
}

BOOL fetched(PQMSG pqmsg)
{
    if (pqmsg->reserved) fetchedNotDispatched.insert(pqmsg->reserved);
    if (pqmsg->msg != WM_QUIT) return TRUE;
    if (depth > 0) quitToRepost = true;     // the loops around this one must end as well
    else sendSaveApplication();
    return FALSE;
}

}  // namespace

void postInput(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, QEvent* original, QWidget* target)
{
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    m.time = (ULONG)queueClock.elapsed();
    m.ptl = pointerPosition();
    if (original) {
        m.reserved = nextStash++;
        stash[m.reserved] = Stashed{original, target};
    }
    enqueue(m);
}

bool replayingInput() { return replaying; }

// A message that repeats (a timer's tick) waits in the queue at most once.
void postUnlessWaiting(HWND hwnd, USHORT msg, MPARAM mp1)
{
    {
        std::lock_guard<std::mutex> g(queueLock);
        for (const QMSG& m : queue)
            if (m.hwnd == hwnd && m.msg == msg && m.mp1 == mp1) return;
    }
    WinPostMsg(hwnd, msg, mp1, 0);
}

// Qt reports the second click of a double click as a press and then a double click; PM has
// only the double click, so the press still waiting in the queue is taken back.
void dropPendingPress(HWND hwnd, USHORT downMsg)
{
    std::lock_guard<std::mutex> g(queueLock);
    for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
        if (it->hwnd != hwnd || it->msg != downMsg || !it->reserved) continue;
        forget(it->reserved);
        queue.erase(std::next(it).base());
        return;
    }
}

bool replayCurrentInput(HWND hwnd, USHORT msg, bool* accepted)
{
    if (current.empty()) return false;
    CurrentInput& c = current.back();
    if (c.hwnd != hwnd || c.msg != msg || c.replayed) return false;
    c.replayed = true;
    auto it = stash.find(c.stash);
    if (it == stash.end() || !it->second.target) return false;
    QEvent* e = it->second.event;
    bool was = replaying;
    replaying = true;
    QCoreApplication::sendEvent(it->second.target.data(), e);
    replaying = was;
    if (accepted) *accepted = e->isAccepted();
    return true;
}

int dispatchDepth() { return depth; }

bool queueEmpty()
{
    std::lock_guard<std::mutex> g(queueLock);
    return queue.empty();
}

void nestedLoop(int delta) { depth += delta; }

bool takeQuitRepost()
{
    bool was = quitToRepost;
    quitToRepost = false;
    return was;
}

void sendSaveApplication()
{
    if (saveSent) return;
    saveSent = true;
    for (HWND h : topLevels()) {
        Window* w = peek(h);
        if (w && w->kind == Kind::Frame && !w->isDialog && w->client)
            WinSendMsg(w->client, WM_SAVEAPPLICATION, 0, 0);
    }
}

}  // namespace pm

using namespace pm;

HAB WinInitialize(USHORT)
{
    ensureApplication();
    if (!initialized) {
        QApplication::setQuitOnLastWindowClosed(false);
        registerBuiltinClasses();
        installInputFilter();
        waker = new Waker;
        queueClock.start();
        // The desktop session asking us to save is the other moment settings are stored.
        QObject::connect(qApp, &QGuiApplication::saveStateRequest, [](QSessionManager&) {
            bool was = saveSent;
            saveSent = false;
            sendSaveApplication();
            saveSent = was;
        });
        initialized = true;
    }
    saveSent = false;
    quitToRepost = false;
    PmClearLastError();
    return theAnchorBlock;
}

BOOL WinTerminate(HAB)
{
    // Ending the anchor block ends every window it still has, object windows included, as the
    // program's own windows would be at its exit.
    for (HWND h : topLevels()) WinDestroyWindow(h);
    for (HWND h : objectWindows()) WinDestroyWindow(h);
    {
        std::lock_guard<std::mutex> g(queueLock);
        queue.clear();
    }
    for (auto& s : stash) delete s.second.event;
    stash.clear();
    fetchedNotDispatched.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB, SHORT) { return theQueue; }

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    if (hmq != theQueue) return fail(PMERR_INVALID_HMQ, "WinDestroyMsgQueue: not a message queue handle");
    std::lock_guard<std::mutex> g(queueLock);
    queue.clear();
    return TRUE;
}

BOOL WinGetMsg(HAB, PQMSG pqmsg, HWND hwndFilter, USHORT msgFirst, USHORT msgLast)
{
    if (!pqmsg || !onMainThread())
        return fail(PMERR_NOT_MAIN_THREAD, "WinGetMsg: only the main thread has a message queue");
    forgetUndispatched();
    // Qt keeps painting and running timers while we wait; its input becomes queue messages.
    while (!take(pqmsg, hwndFilter, msgFirst, msgLast, true)) {
        wakePending = false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return fetched(pqmsg);
}

BOOL WinPeekMsg(HAB, PQMSG pqmsg, HWND hwndFilter, USHORT msgFirst, USHORT msgLast, USHORT fs)
{
    if (!pqmsg || !onMainThread())
        return fail(PMERR_NOT_MAIN_THREAD, "WinPeekMsg: only the main thread has a message queue");
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!take(pqmsg, hwndFilter, msgFirst, msgLast, (fs & PM_REMOVE) != 0)) return FALSE;
    if (fs & PM_REMOVE) {
        if (pqmsg->reserved) fetchedNotDispatched.insert(pqmsg->reserved);
        if (pqmsg->msg == WM_QUIT && depth > 0) quitToRepost = true;
    }
    return TRUE;
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg)
{
    if (!pqmsg) return 0;
    fetchedNotDispatched.erase(pqmsg->reserved);
    MRESULT r = 0;
    bool keyDown = pqmsg->msg == WM_CHAR && !(SHORT1FROMMP(pqmsg->mp1) & KC_KEYUP);
    USHORT fs = SHORT1FROMMP(pqmsg->mp1), ch = SHORT1FROMMP(pqmsg->mp2), vk = SHORT2FROMMP(pqmsg->mp2);
    bool helpKey = keyDown && (fs & KC_VIRTUALKEY) && vk == VK_F1 && !(fs & (KC_CTRL | KC_ALT | KC_SHIFT));
    ++depth;
    if (helpKey && helpHookSet()) {
        // A menu bar item highlighted from the keyboard is what the user asks about, as in a pull-down.
        USHORT id = menuBarHelpId(pqmsg->hwnd);
        if (id) endMenuKeyboardMode(QApplication::focusWidget());   // help ends the menu
        else id = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
        callHelpHook(WinQueryActiveWindow(HWND_DESKTOP), id);
    } else if (keyDown && translateAccel(frameOf(pqmsg->hwnd), fs, ch, vk)) {
        // the key became a command
    } else if (pqmsg->hwnd && peek(pqmsg->hwnd)) {
        current.push_back(CurrentInput{pqmsg->hwnd, pqmsg->msg, pqmsg->reserved, false});
        r = WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
        current.pop_back();
    }
    --depth;
    if (pqmsg->reserved) forget(pqmsg->reserved);
    if (quitToRepost) {
        quitToRepost = false;
        WinPostMsg(0, WM_QUIT, 0, 0);
    }
    return r;
}

BOOL WinPostMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (hwnd && !isLive(hwnd))
        return fail(PMERR_INVALID_HWND, "WinPostMsg: the window handle is not valid");
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    m.time = queueClock.isValid() ? (ULONG)queueClock.elapsed() : 0;
    enqueue(m);
    return TRUE;
}

MRESULT WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (!onMainThread()) {
        fail(PMERR_NOT_MAIN_THREAD, "WinSendMsg: windows belong to the main thread; use WinPostMsg from others");
        return 0;
    }
    Window* w = find(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, msg, mp1, mp2);
}
