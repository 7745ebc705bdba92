/*
 * Hands file writes to one detached worker thread that the whole process shares. WriteLane::write
 * moves the caller's buffer into a Job on the writer's queue and returns a spare buffer in its
 * place. The worker writes each job with pwrite at its offset, keeps the lane's first error, marks
 * the job done and returns its buffer to the lane's spares. All lane bookkeeping is guarded by the
 * writer's single mutex: workWaiting wakes the worker, and workDone wakes write, settle and drain.
 * Without a thread, each call writes in the caller.
 */
#include "platform/background_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/interrupt_cleanup.h"

namespace varno {

namespace {

// Writes of one lane that may wait at a time; each holds its buffer.
constexpr std::size_t kMaxPending = 2;

// 0, or the errno of the failure.
int writeAllAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
    // An interrupted call is retried. A write of zero bytes would repeat forever, so it is
    // reported as ENOSPC.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return wrote == 0 ? ENOSPC : errno;
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}

// On Linux this starts writeback of the range without waiting for it, and its result is ignored;
// on other platforms it does nothing.
void startWriteback(int fd, std::uint64_t from, std::uint64_t size) {
#if defined(__linux__)
  ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)from;
  (void)size;
#endif
}

}  // namespace

class BackgroundWriter {
 public:
  struct Job {
    WriteLane* lane;
    std::uint64_t number;
    std::uint64_t offset;
    std::string bytes;
    std::size_t size;
    std::uint64_t writebackFrom;
    std::uint64_t writebackSize;
  };

  // The one writer of the process, or none when no thread could be started. It
  // is never destroyed: its thread waits on it until the process ends.
  static BackgroundWriter* instance() {
    // The writer is started once, on the first write, settle or drain of any lane; a
    // function-local static makes that thread-safe.
    static BackgroundWriter* const writer = start();
    return writer;
  }

  std::mutex lock;
  std::condition_variable workWaiting;
  std::condition_variable workDone;
  std::deque<Job> jobs;

 private:
  static BackgroundWriter* start() {
    auto* writer = new BackgroundWriter;
    try {
      const DeferredInterrupts held;  // for the thread to inherit
      std::thread([writer] { writer->run(); }).detach();
    } catch (const std::system_error&) {
      delete writer;
      writer = nullptr;
    }
    return writer;
  }

  void run() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
      workWaiting.wait(held, [this] { return !jobs.empty(); });
      Job job = std::move(jobs.front());
      jobs.pop_front();
      WriteLane& lane = *job.lane;
      // Once a lane has failed, its later jobs are not written but are still counted done. Waiters
      // are released, and the first error is kept.
      const bool failedBefore = lane.error_ != 0;
      // The write runs without the lock, so writers can queue their next buffer in the meantime.
      held.unlock();
      int error = 0;
      if (!failedBefore) {
        error = writeAllAt(lane.fd_, job.bytes.data(), job.size, job.offset);
        if (error == 0 && job.writebackSize != 0) startWriteback(lane.fd_, job.writebackFrom, job.writebackSize);
      }
      held.lock();
      if (lane.error_ == 0) lane.error_ = error;
      lane.done_ = job.number;
      // Jobs leave the queue in the order they were handed over, so this job is the lane's oldest
      // pending entry.
      lane.pending_.erase(lane.pending_.begin());
      lane.spare_.push_back(std::move(job.bytes));
      workDone.notify_all();
    }
  }
};

// The buffers that come back are kept without an allocation in the thread.
WriteLane::WriteLane(int fd) : fd_(fd) { spare_.reserve(kMaxPending + 1); }

WriteLane::~WriteLane() { drain(); }

bool WriteLane::failedLocked() {
  if (error_ == 0) return false;
  errno = error_;
  return true;
}

bool WriteLane::write(std::uint64_t offset, std::string& bytes, std::size_t size, std::uint64_t writebackFrom,
                      std::uint64_t writebackSize) {
  BackgroundWriter* const writer = BackgroundWriter::instance();
  if (writer == nullptr) {
    if (error_ == 0) error_ = writeAllAt(fd_, bytes.data(), size, offset);
    if (error_ == 0 && writebackSize != 0) startWriteback(fd_, writebackFrom, writebackSize);
    if (error_ != 0) errno = error_;
    return error_ == 0;
  }
  std::unique_lock<std::mutex> held(writer->lock);
  // At most kMaxPending (2) writes of a lane wait at a time. A third write blocks here until the
  // worker finishes one, or returns at once when the lane has failed.
  writer->workDone.wait(held, [this] { return pending_.size() < kMaxPending || error_ != 0; });
  if (failedLocked()) return false;
  const std::uint64_t number = ++handedOver_;
  pending_.push_back({number, offset, offset + size});
  std::string next;
  if (!spare_.empty()) {
    next = std::move(spare_.back());
    spare_.pop_back();
  }
  writer->jobs.push_back({this, number, offset, std::move(bytes), size, writebackFrom, writebackSize});
  // The caller gets back a spare buffer that keeps its capacity, or an empty string when none has
  // come back yet.
  bytes = std::move(next);
  writer->workWaiting.notify_one();
  return true;
}

bool WriteLane::settle(std::uint64_t from, std::uint64_t to) {
  BackgroundWriter* const writer = BackgroundWriter::instance();
  if (writer == nullptr) return !failedLocked();
  std::unique_lock<std::mutex> held(writer->lock);
  std::uint64_t last = 0;
  for (const Pending& pending : pending_) {
    // This keeps the highest-numbered pending write that overlaps [from, to), and since writes
    // finish in order, waiting for it also covers all earlier ones. With 3 at [0,100) and 4 at
    // [100,200), settle(150,160) waits for 4, while settle(300,400) leaves last at 0 and returns
    // at once.
    if (pending.from < to && from < pending.to) last = pending.number;
  }
  writer->workDone.wait(held, [this, last] { return done_ >= last; });
  return !failedLocked();
}

bool WriteLane::drain() {
  BackgroundWriter* const writer = BackgroundWriter::instance();
  if (writer == nullptr) return !failedLocked();
  std::unique_lock<std::mutex> held(writer->lock);
  // done_ reaches handedOver_ only after every write handed over has been finished.
  writer->workDone.wait(held, [this] { return done_ == handedOver_; });
  return !failedLocked();
}

}  // namespace varno
