// The stop flag and the handler that sets it.
#include "stop.h"

#include <atomic>
#include <csignal>
#include <pthread.h>

namespace arch {

namespace {

// Set by the handler and read by StopRequested; it is never cleared, so once set every later check
// sees a stop.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

// Relaxed order suffices: the flag carries no other data and is only polled.
void OnStopSignal(int) { stopRequested.store(true, std::memory_order_relaxed); }

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  // An empty mask lets the other stop signal arrive during the handler, which only sets the same
  // flag again.
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() { return stopRequested.load(std::memory_order_relaxed); }

void BlockStopSignals() {
  const sigset_t set = StopSignals();
  // Only the calling thread's mask changes; a signal sent to the process then goes to a thread
  // that does not block it.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace arch
