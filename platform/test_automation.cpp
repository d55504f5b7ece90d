// Test automation: runs scripted answers inside each dialog's own loop, fails and cancels unanswered ones.
#define PMTEST_NO_FIXTURE
#include "pmtest.h"
#include "win_internal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace pmtest {
namespace {

// One queued scripted answer, matched to a dialog by its id and by whether it is a message box.
struct Queued {
    USHORT id;
    bool messageBox;
    std::shared_ptr<Answer> answer;
};

// The state of the single running test, reset by begin and end.
struct Session {
    bool active = false;
    std::deque<Queued> answers;
    std::vector<Shown> shown;
    // Kept in opening order, so back() is the dialog whose loop is innermost, and timeUp walks it
    // from the back to close the inner ones first.
    std::vector<HWND> open;          // dialogs up now, innermost last
    std::function<void(const std::string&)> report;
    // Once set, no further answers are taken and no further missing-answer failures are reported;
    // remaining dialogs are just cancelled.
    bool timedOut = false;
    // Created in begin and deleted in end; it fires timeUp once after the time limit.
    QTimer* deadline = nullptr;
};

Session session;

// A hard stop for a test stuck outside any loop that the time limit could reach.
std::mutex watchLock;
// Woken by end with watchStop set, which lets the watchdog thread finish without ending the
// process.
std::condition_variable watchWake;
bool watchStop = false;
std::thread watchdog;

// Sends failures to the callback given to begin, or to stderr if none was given.
void reportFailure(const std::string& m)
{
    if (session.report) session.report(m);
    else std::fprintf(stderr, "pmtest: %s\n", m.c_str());
}

// Walks the window tree depth first and appends the text of every static, entry field and
// multi-line field, one per line; empty texts are skipped.
void collectTexts(HWND hwnd, std::string* out)
{
    pm::Window* w = pm::peek(hwnd);
    if (!w) return;
    if (w->kind == pm::Kind::Static || w->kind == pm::Kind::Entry || w->kind == pm::Kind::Mle) {
        std::string t = windowText(hwnd);
        if (!t.empty()) *out += t + "\n";
    }
    for (HWND c : w->children) collectTexts(c, out);
}

std::string describe(const Shown& s)
{
    // For example: dialog 100 "Settings": followed by the collected texts.
    return std::string(s.messageBox ? "message box " : "dialog ") + std::to_string(s.id) + " \"" + s.title +
           "\": " + s.text;
}

bool isOpen(HWND dlg)
{
    pm::Window* w = pm::peek(dlg);
    return w && !w->dismissed;
}

// Picks the first of Cancel, No, OK and Enter that the message box has: a box with OK and Cancel
// gives MBID_CANCEL, an OK-only box gives MBID_OK, and a box with none of them gives DID_CANCEL.
USHORT cancelResult(HWND dlg)
{
    for (USHORT id : {(USHORT)MBID_CANCEL, (USHORT)MBID_NO, (USHORT)MBID_OK, (USHORT)MBID_ENTER})
        if (WinWindowFromID(dlg, id)) return id;
    return DID_CANCEL;
}

void cancel(HWND dlg, bool messageBox)
{
    if (!isOpen(dlg)) return;
    if (messageBox) {
        WinDismissDlg(dlg, cancelResult(dlg));
        return;
    }
    // A dialog is first sent the cancel command through its queue, so its procedure can react as
    // it would to the Cancel button.
    WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    // A dialog whose procedure ignores the cancel is dismissed all the same.
    QTimer::singleShot(50, [dlg] { if (isOpen(dlg)) WinDismissDlg(dlg, DID_CANCEL); });
}

std::shared_ptr<Answer> takeAnswer(USHORT id, bool messageBox)
{
    // Takes the earliest queued answer that matches, so two answers for the same id are used in
    // the order they were scripted: one for the first showing, the next for the dialog still open
    // after that or for its next showing.
    for (auto it = session.answers.begin(); it != session.answers.end(); ++it) {
        if (it->id != id || it->messageBox != messageBox) continue;
        auto a = it->answer;
        session.answers.erase(it);
        return a;
    }
    return nullptr;
}

// Where the dialog's own loop waits: the answer runs there, and only there is the dialog idle.
struct Waiting {
    // Fields copied into every timer lambda; shownIndex points into session.shown, which is only
    // appended to while the test runs.
    HWND dlg;
    USHORT id;
    bool messageBox;
    size_t shownIndex;
    // The dispatch depth of the dialog's own loop, compared with pm::dispatchDepth() to tell
    // whether that loop, not a nested one, is waiting.
    int loopDepth;
};

void answerOrCancel(const Waiting& at);

// A dialog is answered, and judged still open after its answer, only when its own loop is
// idle: the innermost dialog, nothing posted left to fetch, no procedure still at work (a
// command it runs may pump the queue for as long as it takes). So a slow machine cannot fail
// a correct test. One still open then takes the next answer for its id or fails.
bool idleIn(const Waiting& at)
{
    // Idle means three things at once: this dialog is the innermost open one, dispatch is at its
    // loop's depth, and the queue holds nothing.
    return !session.open.empty() && session.open.back() == at.dlg && pm::dispatchDepth() == at.loopDepth &&
           pm::queueEmpty();
}

void answerWhenIdle(const Waiting& at, int delayMs)
{
    // Polls every 20 ms until the dialog's loop is idle; a dialog closed in the meantime ends the
    // polling.
    QTimer::singleShot(delayMs, [at] {
        if (!isOpen(at.dlg)) return;
        if (!idleIn(at)) return answerWhenIdle(at, 20);
        answerOrCancel(at);
    });
}

void answerOrCancel(const Waiting& at)
{
    HWND dlg = at.dlg;
    if (!isOpen(dlg)) return;
    // After the time limit no answer is taken, so every remaining dialog is cancelled.
    std::shared_ptr<Answer> a = session.timedOut ? nullptr : takeAnswer(at.id, at.messageBox);
    Shown& s = session.shown[at.shownIndex];
    // The texts are collected again here, so the expected parts are checked against what the
    // dialog shows now, after its procedure and any earlier answer have run.
    s.text.clear();
    collectTexts(dlg, &s.text);
    if (!a) {
        // The failure is not repeated after a timeout, because timeUp has already reported one.
        if (!session.timedOut) reportFailure("No scripted answer for " + describe(s) + "(cancelled)");
        cancel(dlg, at.messageBox);
        return;
    }
    s.answered = true;
    for (const std::string& part : a->expected)
        if (s.text.find(part) == std::string::npos) reportFailure("Expected \"" + part + "\" in " + describe(s));
    for (const Answer::Step& step : a->steps) {
        // A step that closes the dialog, such as pressing OK, ends the answer; the rest of its
        // steps are skipped.
        if (!isOpen(dlg)) break;
        step.act(dlg);
    }
    // After the answer the dialog is checked again once idle: if it is still open, it takes the
    // next answer for its id or is cancelled with a failure.
    answerWhenIdle(at, 20);
}

HWND item(HWND dlg, USHORT id)
{
    // A missing item is reported, and the caller's step then does nothing for it.
    HWND h = WinWindowFromID(dlg, id);
    if (!h) reportFailure("Scripted answer: no item " + std::to_string(id) + " in dialog " +
                          std::to_string(WinQueryWindowUShort(dlg, QWS_ID)));
    return h;
}

void timeUp(int ms)
{
    // Set before cancelling, so the idle checks those cancellations start take no more answers.
    session.timedOut = true;
    reportFailure("Time limit of " + std::to_string(ms) + " ms exceeded");
    for (auto it = session.open.rbegin(); it != session.open.rend(); ++it) {
        pm::Window* w = pm::peek(*it);
        if (w) cancel(*it, w->cls == "#msgbox");
    }
    // The quit ends the outermost loop; runDialog reposts it so every dialog loop on the way out
    // ends too.
    WinPostMsg(0, WM_QUIT, 0, 0);
}

void startWatchdog(int ms)
{
    watchStop = false;
    // The thread exits the process five seconds after the time limit, which covers a test blocked
    // where neither the deadline timer nor an answer can run; end wakes it to stop it.
    watchdog = std::thread([ms] {
        std::unique_lock<std::mutex> g(watchLock);
        // The predicate is checked under watchLock, so a stop set by end before the wait begins is
        // still seen.
        if (!watchWake.wait_for(g, std::chrono::milliseconds(ms + 5000), [] { return watchStop; })) {
            std::fprintf(stderr, "pmtest: the test hung past its time limit of %d ms; ending the process\n", ms);
            std::fflush(stderr);
            // _Exit ends the process without running destructors or exit handlers, which a hung
            // main thread could block.
            std::_Exit(124);
        }
    });
}

}  // namespace

Answer& Answer::setText(USHORT id, const std::string& text)
{
    // Steps are stored as closures and run in order on the dialog handle when the answer is used,
    // not when it is scripted.
    steps.push_back({[=](HWND dlg) { if (HWND h = item(dlg, id)) WinSetWindowText(h, text.c_str()); }});
    return *this;
}

Answer& Answer::check(USHORT id, USHORT state)
{
    steps.push_back({[=](HWND dlg) {
        HWND h = item(dlg, id);
        // Clicks until the reported state matches, at most three times, since a three-state box
        // steps through its states one click at a time and may need two clicks to reach one.
        for (int tries = 0; h && tries < 3 && SHORT1FROMMR(WinSendMsg(h, BM_QUERYCHECK, 0, 0)) != state; ++tries)
            WinSendMsg(h, BM_CLICK, 0, 0);
        // Reports a failure if the state was not reached after the three clicks.
        if (h && SHORT1FROMMR(WinSendMsg(h, BM_QUERYCHECK, 0, 0)) != state)
            reportFailure("Scripted answer: item " + std::to_string(id) + " cannot be set to " + std::to_string(state));
    }});
    return *this;
}

Answer& Answer::click(USHORT id)
{
    steps.push_back({[=](HWND dlg) { if (HWND h = item(dlg, id)) WinSendMsg(h, BM_CLICK, 0, 0); }});
    return *this;
}

Answer& Answer::selectLine(USHORT id, LONG line, bool on)
{
    steps.push_back({[=](HWND dlg) {
        // LM_SELECTITEM is sent with the line in mp1 and the on or off flag in mp2.
        if (HWND h = item(dlg, id)) WinSendMsg(h, LM_SELECTITEM, MPFROMLONG(line), MPFROMSHORT(on));
    }});
    return *this;
}

Answer& Answer::run(std::function<void(HWND)> step)
{
    steps.push_back({std::move(step)});
    return *this;
}

Answer& Answer::press(USHORT id)
{
    steps.push_back({[=](HWND dlg) {
        HWND h = WinWindowFromID(dlg, id);
        // Without an item of that id, the command is posted as if a push button with that id had
        // been pressed, so a command with no button can still be scripted.
        if (h) WinSendMsg(h, BM_CLICK, 0, 0);
        else WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    }});
    return *this;
}

Answer& Answer::expectText(const std::string& part)
{
    expected.push_back(part);
    return *this;
}

Answer& answerDialog(USHORT id)
{
    // The returned reference stays valid after the queue changes, since the Answer lives in a
    // shared_ptr that takeAnswer hands on.
    session.answers.push_back({id, false, std::make_shared<Answer>()});
    return *session.answers.back().answer;
}

Answer& answerMessageBox(USHORT id)
{
    session.answers.push_back({id, true, std::make_shared<Answer>()});
    return *session.answers.back().answer;
}

const std::vector<Shown>& shown() { return session.shown; }

bool timedOut() { return session.timedOut; }

void begin(int timeLimitMs, std::function<void(const std::string&)> reportFailureTo)
{
    // Starts from an empty session: no answers, no shown dialogs, no open dialogs.
    session = Session{};
    session.active = true;
    session.report = std::move(reportFailureTo);
    session.deadline = new QTimer;
    session.deadline->setSingleShot(true);
    QObject::connect(session.deadline, &QTimer::timeout, [timeLimitMs] { timeUp(timeLimitMs); });
    session.deadline->start(timeLimitMs);
    // Both limits run together: the Qt timer handles a test that keeps its loops going, the
    // watchdog one that does not.
    startWatchdog(timeLimitMs);
}

void end()
{
    // Each answer still queued at the end is a failure, because the dialog it was meant for never
    // came up.
    for (const Queued& q : session.answers)
        reportFailure(std::string("A scripted answer was never used: ") + (q.messageBox ? "message box " : "dialog ") +
                      std::to_string(q.id));
    delete session.deadline;
    {
        // watchStop is set under watchLock, so the watchdog's wait cannot miss it.
        std::lock_guard<std::mutex> g(watchLock);
        watchStop = true;
    }
    watchWake.notify_all();
    if (watchdog.joinable()) watchdog.join();
    // Clears the session so later dialogs, with active now false, are not handled by
    // testDialogShown.
    session = Session{};
}

bool pumpUntil(const std::function<bool()>& pred, int ms)
{
    QElapsedTimer t;
    t.start();
    QMSG q;
    while (!pred()) {
        if (t.elapsed() > ms || session.timedOut) return false;
        if (WinPeekMsg(0, &q, 0, 0, 0, PM_REMOVE)) {
            // A quit ends the pumping without being dispatched; the result is whatever pred says
            // at that moment.
            if (q.msg == WM_QUIT) return pred();
            WinDispatchMsg(0, &q);
        } else {
            // When no PM message is waiting, Qt events run for up to 10 ms, so timers, including
            // the answer timers, keep firing.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    return true;
}

std::string windowText(HWND hwnd)
{
    char buf[4096];
    // A negative length from the query is turned into an empty string.
    LONG n = WinQueryWindowText(hwnd, sizeof buf, buf);
    return std::string(buf, (size_t)std::max<LONG>(n, 0));
}

}  // namespace pmtest

namespace pm {

void testDialogShown(HWND dlg, USHORT id, bool messageBox)
{
    // Outside a test, dialogs open with no automation at all.
    if (!pmtest::session.active) return;
    pmtest::session.open.push_back(dlg);
    pmtest::Shown s{id, messageBox, pmtest::windowText(dlg), "", false};
    pmtest::collectTexts(dlg, &s.text);
    pmtest::session.shown.push_back(s);
    // The answer runs inside the dialog's own loop, as a user's input would; that loop runs
    // one level deeper than the code that opens the dialog.
    pmtest::Waiting at{dlg, id, messageBox, pmtest::session.shown.size() - 1, dispatchDepth() + 1};
    // A zero delay runs the first idle check from the dialog's loop once that loop has started.
    pmtest::answerWhenIdle(at, 0);
}

// Removes the dialog from the open list once its loop has ended, so the next dialog out counts as
// the innermost again.
void testDialogClosed(HWND dlg)
{
    auto& open = pmtest::session.open;
    open.erase(std::remove(open.begin(), open.end(), dlg), open.end());
}

}  // namespace pm
