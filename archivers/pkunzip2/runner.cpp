// A small pool of worker threads with in-order reporting.
#include "runner.h"

#include "stop.h"

#include <algorithm>

namespace pkunzip {

namespace {
constexpr unsigned kMaxWorkers = 16;
constexpr std::size_t kQueuedPerWorker = 64;  // enough to keep them busy behind one large member
constexpr std::size_t kMaxQueued = 256;        // each holds a directory descriptor
}  // namespace

unsigned OrderedRunner::Workers() {
  return std::max(1u, std::min(std::thread::hardware_concurrency(), kMaxWorkers));
}

OrderedRunner::OrderedRunner(unsigned workers) {
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

OrderedRunner::~OrderedRunner() {
  Drain();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void OrderedRunner::Work() {
  arch::BlockStopSignals();
  Inflater inflater;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return closing_ || !todo_.empty(); });
    if (todo_.empty()) return;
    Slot* slot = todo_.front();
    todo_.pop_front();
    lock.unlock();
    slot->job->Run(inflater);
    lock.lock();
    slot->done = true;
    if (slot == awaited_) finished_.notify_all();  // nobody else waits: no wake-up per job
  }
}

void OrderedRunner::Release(const std::string& key) {
  auto it = busy_.find(key);
  if (it != busy_.end() && --it->second == 0) busy_.erase(it);
}

// Reports the finished jobs at the front; the lock is let go while a report prints. A job's path
// is free again only once it is reported: a file replacing another is renamed over it then.
void OrderedRunner::ReportFinished(std::unique_lock<std::mutex>& lock) {
  while (!queue_.empty() && queue_.front().done) {
    std::unique_ptr<Job> job = std::move(queue_.front().job);
    queue_.pop_front();
    lock.unlock();
    job->Report();
    lock.lock();
    Release(job->key);
  }
}

void OrderedRunner::WaitUntilDone(std::unique_lock<std::mutex>& lock, Slot& slot) {
  awaited_ = &slot;
  finished_.wait(lock, [&slot] { return slot.done; });
  awaited_ = nullptr;
}

void OrderedRunner::Submit(std::unique_ptr<Job> job) {
  if (threads_.empty()) {
    job->Run(local_);
    job->Report();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  ++busy_[job->key];
  queue_.push_back(Slot{std::move(job), false});
  todo_.push_back(&queue_.back());
  work_.notify_one();
  ReportFinished(lock);
  const std::size_t limit = std::min(kQueuedPerWorker * threads_.size(), kMaxQueued);
  if (queue_.size() <= limit) return;
  // Full: let it run down to half before queueing more, rather than waking up for every job.
  while (queue_.size() > limit / 2) {
    WaitUntilDone(lock, queue_.front());
    ReportFinished(lock);
  }
}

void OrderedRunner::WaitFor(const std::string& key) {
  std::unique_lock<std::mutex> lock(mutex_);
  ReportFinished(lock);
  while (busy_.count(key) != 0) {
    WaitUntilDone(lock, queue_.front());
    ReportFinished(lock);
  }
}

void OrderedRunner::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ReportFinished(lock);
    if (queue_.empty()) return;
    WaitUntilDone(lock, queue_.front());
  }
}

}  // namespace pkunzip
