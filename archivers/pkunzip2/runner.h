// Running the extraction of files on several threads while their lines come out in member order.
#pragma once

#include "inflate.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pkunzip {

// One member's work: Run on any thread, then Report on the thread that submitted it, in order.
class Job {
 public:
  virtual ~Job() = default;
  virtual void Run(Inflater& inflater) = 0;
  virtual void Report() = 0;
  std::string key;  // the output path it writes: no other job may touch it meanwhile
};

class OrderedRunner {
 public:
  // With no workers every job runs at once on the submitting thread.
  explicit OrderedRunner(unsigned workers);
  ~OrderedRunner();
  OrderedRunner(const OrderedRunner&) = delete;
  OrderedRunner& operator=(const OrderedRunner&) = delete;

  // Queues job; reports every finished job at the front of the queue.
  void Submit(std::unique_ptr<Job> job);
  // Waits (reporting finished jobs) until no queued job writes key.
  void WaitFor(const std::string& key);
  // Waits for every queued job and reports them all.
  void Drain();
  // The thread's own inflater, for jobs run here.
  Inflater& LocalInflater() { return local_; }

  // How many threads to use for the work: one per core, within reason.
  static unsigned Workers();

 private:
  struct Slot {
    explicit Slot(std::unique_ptr<Job> j) : job(std::move(j)) {}
    std::unique_ptr<Job> job;
    std::atomic<bool> done{false};
  };
  // Only the submitting thread touches queue_ and busy_ (a worker keeps a pointer to its slot,
  // which stays put until the job is reported); the mutex guards todo_ and the waiting.
  std::mutex mutex_;
  std::condition_variable work_, finished_;
  std::deque<Slot> queue_;         // submitted and not yet reported, in order
  std::deque<Slot*> todo_;         // not yet started
  std::unordered_map<std::string, int> busy_;  // keys of queued jobs
  std::atomic<Slot*> awaited_{nullptr};  // the job the submitting thread waits for: only it wakes it
  bool closing_ = false;
  std::vector<std::thread> threads_;
  Inflater local_;

  void Work();
  void ReportFinished();
  void WaitUntilDone(Slot& slot);
  void Release(const std::string& key);
};

}  // namespace pkunzip
