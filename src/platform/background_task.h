// Work run on a thread of its own while the caller goes on, for work that needs
// nothing of the caller's until it is waited for. The signals the run catches
// are blocked in that thread: their handlers run on the main thread, which owns
// all clean-up. Where no thread can be started, the work runs at once, in the
// caller.
#pragma once

#include <exception>
#include <functional>
#include <thread>

namespace varno {

class BackgroundTask {
 public:
  explicit BackgroundTask(std::function<void()> work);
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;
  ~BackgroundTask();  // waits; what the work threw is dropped

  // Returns when the work is done, throwing what it threw (once).
  void wait();

 private:
  std::function<void()> work_;
  std::thread thread_;
  std::exception_ptr thrown_;
};

}  // namespace varno
