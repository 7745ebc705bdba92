// Writes made by a background thread, so that making the next bytes of a file
// overlaps with the system copying the last ones into its cache. Each file has
// a lane; a lane's writes are made in the order they were handed over, and a
// few at most wait at a time (each holds its buffer), so memory stays bounded.
//
// The signals the run catches are blocked in the thread: their handlers run on
// the main thread, which owns all clean-up. Where no thread can be started, a
// lane writes at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varno {

class WriteLane {
 public:
  explicit WriteLane(int fd);
  WriteLane(const WriteLane&) = delete;
  WriteLane& operator=(const WriteLane&) = delete;
  ~WriteLane();  // waits for the lane's writes

  // Hands the first `size` bytes of `bytes` over, to be written at `offset`;
  // `bytes` comes back as an empty buffer to fill next (often one handed over
  // before, with its capacity). When `writebackSize` is not 0, that range is then
  // started on its way to the disk (a hint). False, with errno set, when a write
  // of this lane has failed before: nothing more is written.
  bool write(std::uint64_t offset, std::string& bytes, std::size_t size, std::uint64_t writebackFrom = 0,
             std::uint64_t writebackSize = 0);
  // Waits until no write handed over touches the bytes [from, to).
  bool settle(std::uint64_t from, std::uint64_t to);
  // Waits for every write handed over. False, with errno set, when one failed.
  bool drain();

 private:
  struct Pending {
    std::uint64_t number;
    std::uint64_t from;
    std::uint64_t to;
  };
  friend class BackgroundWriter;

  bool failedLocked();

  int fd_;
  // Guarded by the writer's lock:
  std::uint64_t handedOver_ = 0;
  std::uint64_t done_ = 0;
  std::vector<Pending> pending_;
  std::vector<std::string> spare_;
  int error_ = 0;
};

}  // namespace varno
