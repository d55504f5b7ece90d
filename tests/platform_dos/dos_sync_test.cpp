// Semaphores as events, threads and the critical section, with real threads.
#include "pmdos.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr LONG generousWait = 10000;   // ms; only reached when something is broken
// Time for other threads to reach their wait or enter call before the test checks that they have
// not got through.
constexpr auto settle = std::chrono::milliseconds(50);

TEST(DosSem, ClearSetAndTimeout)
{
    // A zero word is an unused semaphore; the first call gives it a nonzero value.
    RAMSEM sem = 0;
    EXPECT_EQ(DosSemWait(&sem, SEM_IMMEDIATE_RETURN), NO_ERROR) << "a new semaphore is clear";
    EXPECT_NE(sem, 0u);
    ASSERT_EQ(DosSemSet(&sem), NO_ERROR);
    ASSERT_EQ(DosSemSet(&sem), NO_ERROR) << "setting twice is still one set";
    EXPECT_EQ(DosSemWait(&sem, SEM_IMMEDIATE_RETURN), ERROR_SEM_TIMEOUT);
    EXPECT_EQ(DosSemWait(&sem, 30), ERROR_SEM_TIMEOUT);
    ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
    EXPECT_EQ(DosSemWait(&sem, SEM_IMMEDIATE_RETURN), NO_ERROR);
    // A successful wait does not set the semaphore, so an indefinite wait on a clear one returns
    // at once.
    EXPECT_EQ(DosSemWait(&sem, SEM_INDEFINITE_WAIT), NO_ERROR) << "waiting leaves it clear";
    EXPECT_EQ(DosSemClear(&sem), NO_ERROR);

    // A word that no semaphore call here handed out is refused.
    RAMSEM garbage = 0x7FFF1234;
    EXPECT_EQ(DosSemSet(&garbage), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosSemWait(nullptr, 0), ERROR_INVALID_HANDLE);
}

TEST(DosSem, ClosingGivesTheEventBackAndRefusesStaleWords)
{
    RAMSEM sem = 0;
    ASSERT_EQ(DosSemSet(&sem), NO_ERROR);
    // The old word is kept to show that it is refused after the close, and that a new semaphore
    // never gets the same word.
    RAMSEM stale = sem;
    ASSERT_EQ(DosCloseSem(&sem), NO_ERROR);
    EXPECT_EQ(sem, 0u);
    EXPECT_EQ(DosCloseSem(&sem), NO_ERROR) << "an unused word needs no closing";
    EXPECT_EQ(DosSemWait(&stale, SEM_IMMEDIATE_RETURN), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseSem(&stale), ERROR_INVALID_HANDLE);
    RAMSEM next = 0;
    EXPECT_EQ(DosSemWait(&next, SEM_IMMEDIATE_RETURN), NO_ERROR) << "a new word starts clear";
    EXPECT_NE(next, stale) << "a reused event gets a new word";
    EXPECT_EQ(DosSemSet(&stale), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseSem(&next), NO_ERROR);
}

// open holds the waiters back until it is cleared. The last thread through clears allThrough,
// which the test waits on with a time limit instead of joining threads.
struct Gate {
    RAMSEM open = 0;
    RAMSEM allThrough = 0;
    std::atomic<int> through{ 0 };
    int waiters = 0;
};

void WaitAtGate(PVOID arg)
{
    Gate* gate = static_cast<Gate*>(arg);
    if (DosSemWait(&gate->open, SEM_INDEFINITE_WAIT) != NO_ERROR)
        return;
    // The atomic increment lets exactly one thread see the count reach waiters.
    if (++gate->through == gate->waiters)
        DosSemClear(&gate->allThrough);
}

TEST(DosSem, ClearingReleasesEveryWaiter)
{
    Gate gate;
    gate.waiters = 3;
    ASSERT_EQ(DosSemSet(&gate.open), NO_ERROR);
    ASSERT_EQ(DosSemSet(&gate.allThrough), NO_ERROR);
    for (int i = 0; i < gate.waiters; ++i) {
        TID tid = 0;
        ASSERT_EQ(DosCreateThread(WaitAtGate, &gate, &tid), NO_ERROR);
        EXPECT_GT(tid, 1u);
    }
    std::this_thread::sleep_for(settle);
    EXPECT_EQ(gate.through.load(), 0) << "nobody passes a set semaphore";
    ASSERT_EQ(DosSemClear(&gate.open), NO_ERROR);
    ASSERT_EQ(DosSemWait(&gate.allThrough, generousWait), NO_ERROR);
    EXPECT_EQ(gate.through.load(), 3);
}

// The waiter closes the semaphore the moment it wakes, while the clearing thread may still be
// inside DosSemClear: the event must outlive that call (a freed event crashed here; a
// sanitizer build sees the use after free at once).
TEST(DosSem, ClosingRightAfterTheWakeIsSafe)
{
    // Repeated over 200 rounds because the race between the close and the clearer leaving
    // DosSemClear shows only now and then.
    for (int round = 0; round < 200; ++round) {
        RAMSEM sem = 0;
        ASSERT_EQ(DosSemSet(&sem), NO_ERROR);
        std::thread clearer([&sem] { DosSemClear(&sem); });
        ASSERT_EQ(DosSemWait(&sem, SEM_INDEFINITE_WAIT), NO_ERROR);
        ASSERT_EQ(DosCloseSem(&sem), NO_ERROR);
        clearer.join();
    }
}

// ---------------------------------------------------------------------------------------------
struct Contender {
    std::atomic<bool> inside{ false };
    RAMSEM done = 0;
};

void EnterAndLeave(PVOID arg)
{
    Contender* c = static_cast<Contender*>(arg);
    DosEnterCritSec();
    c->inside = true;
    DosExitCritSec();
    // done is cleared only after the critical section has been left, so the test's wait on it also
    // proves that the exit happened.
    DosSemClear(&c->done);
}

TEST(DosCritSec, HoldsOtherThreadsOutAndNests)
{
    Contender c;
    ASSERT_EQ(DosSemSet(&c.done), NO_ERROR);
    // Entered twice, so the other thread stays out until both exits. A third exit then has nothing
    // to leave and reports ERROR_CRITSEC_UNDERFLOW.
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    ASSERT_EQ(DosCreateThread(EnterAndLeave, &c, nullptr), NO_ERROR);
    std::this_thread::sleep_for(settle);
    EXPECT_FALSE(c.inside.load());
    ASSERT_EQ(DosExitCritSec(), NO_ERROR);
    std::this_thread::sleep_for(settle);
    EXPECT_FALSE(c.inside.load()) << "still held once";
    ASSERT_EQ(DosExitCritSec(), NO_ERROR);
    ASSERT_EQ(DosSemWait(&c.done, generousWait), NO_ERROR);
    EXPECT_TRUE(c.inside.load());
    EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
}

TEST(DosCreateThread, RefusesNoProcedure)
{
    EXPECT_EQ(DosCreateThread(nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
