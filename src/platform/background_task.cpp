/*
 * Starts the work on a thread of its own and keeps any exception it throws for wait(), which
 * rethrows it once and clears it.
 */
#include "platform/background_task.h"

#include <system_error>
#include <utility>

#include "platform/interrupt_cleanup.h"

namespace varno {

BackgroundTask::BackgroundTask(std::function<void()> work) : work_(std::move(work)) {
  const auto run = [this] {
    try {
      work_();
    } catch (...) {
      thrown_ = std::current_exception();
    }
  };
  try {
    const DeferredInterrupts held;  // for the thread to inherit
    thread_ = std::thread(run);
  } catch (const std::system_error&) {
    // When no thread can be started, the work runs in the caller, and the constructor returns only
    // after it is done.
    run();
  }
}

BackgroundTask::~BackgroundTask() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundTask::wait() {
  if (thread_.joinable()) thread_.join();
  if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
}

}  // namespace varno
