// A small pool of worker threads with in-order reporting.
#include "runner.h"

#include "stop.h"

#include <algorithm>

namespace pkunzip {

namespace {
constexpr unsigned kMaxWorkers = 16;
constexpr std::size_t kQueuedPerWorker = 64;  // enough to keep them busy behind one large member
constexpr std::size_t kMaxQueued = 256;        // each holds a directory descriptor
constexpr std::size_t kWakeBatch = 16;         // idle workers are woken for this many jobs at once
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
    slot->done = true;
    lock.lock();
    // Under the lock the waiter holds while it checks: it either sees the job done or is woken.
    if (awaited_ == slot) finished_.notify_all();
  }
}

void OrderedRunner::Release(const std::string& key) {
  auto it = busy_.find(key);
  if (it != busy_.end() && --it->second == 0) busy_.erase(it);
}

// Reports the finished jobs at the front. A job's path is free again only once it is reported:
// a file replacing another is renamed over it then.
void OrderedRunner::ReportFinished() {
  while (!queue_.empty() && queue_.front().done) {
    std::unique_ptr<Job> job = std::move(queue_.front().job);
    queue_.pop_front();
    job->Report();
    Release(job->key);
  }
}

void OrderedRunner::WaitUntilDone(Slot& slot) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!todo_.empty()) work_.notify_all();  // whatever is queued must get going before this thread sleeps
  awaited_ = &slot;
  finished_.wait(lock, [&slot] { return slot.done.load(); });
  awaited_ = nullptr;
}

void OrderedRunner::Submit(std::unique_ptr<Job> job) {
  if (threads_.empty()) {
    job->Run(local_);
    job->Report();
    return;
  }
  ++busy_[job->key];
  queue_.emplace_back(std::move(job));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    todo_.push_back(&queue_.back());
    // Waking a worker for each small file costs more than the file: idle workers are woken for
    // a batch, or whenever this thread is about to wait.
    if (todo_.size() >= kWakeBatch) work_.notify_all();
  }
  ReportFinished();
  const std::size_t limit = std::min(kQueuedPerWorker * threads_.size(), kMaxQueued);
  if (queue_.size() <= limit) return;
  // Full: let it run down to half, waking up once for the job that gets it there.
  while (queue_.size() > limit / 2) {
    Slot& target = queue_[queue_.size() - limit / 2 - 1];
    WaitUntilDone(target.done ? queue_.front() : target);
    ReportFinished();
  }
}

void OrderedRunner::WaitFor(const std::string& key) {
  ReportFinished();
  while (busy_.count(key) != 0) {
    WaitUntilDone(queue_.front());
    ReportFinished();
  }
}

void OrderedRunner::Drain() {
  ReportFinished();
  while (!queue_.empty()) {
    WaitUntilDone(queue_.front());
    ReportFinished();
  }
}

}  // namespace pkunzip
