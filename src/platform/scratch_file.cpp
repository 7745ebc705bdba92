/*
 * Wraps one file descriptor for a scratch file. createNew makes a fresh named file and registers
 * it for an interrupted run's clean-up, and createUnnamed takes a nameless descriptor from the
 * temporary-file helpers. readAt and writeAt repeat positioned I/O until the whole range is moved.
 * remove and the destructor close the descriptor and release the clean-up slot, and remove also
 * deletes a named file.
 */
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interrupt_cleanup.h"
#include "platform/temporary_files.h"

namespace varno {

// True when the unlink worked or the name was already gone (ENOENT); any other errno, such as a
// permission error, gives false.
bool removeIfPresent(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) ::close(fd_);
  releaseTemporaryFile(cleanupSlot_);
}

bool ScratchFile::createNew(const std::string& path) {
  // Interrupts are held off until both the open and the registration are done, so an interruption
  // cannot leave a file the clean-up does not know of.
  const DeferredInterrupts deferred;  // made and registered as one step
  // O_EXCL with O_CREAT fails on any existing name and O_NOFOLLOW refuses a symbolic link; mode
  // 0600 limits access to the owner.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  path_ = path;
  cleanupSlot_ = registerTemporaryFile(path);
  return true;
}

// Nothing is registered for clean-up here and path_ stays empty, so remove only closes the
// descriptor.
bool ScratchFile::createUnnamed(const std::string& folder) {
  fd_ = createUnnamedFile(folder);
  return fd_ >= 0;
}

bool ScratchFile::clear() { return fd_ >= 0 && ::ftruncate(fd_, 0) == 0; }

std::int64_t ScratchFile::readAt(std::uint64_t offset, char* data, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    // pread and pwrite leave the descriptor's file position alone, so calls at different offsets
    // do not disturb one another.
    const ssize_t got = ::pread(fd_, data + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    // Zero means end of file and the count so far is returned: 10 bytes asked at offset 95 of a
    // 100-byte file give 5.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

bool ScratchFile::writeAt(std::uint64_t offset, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(offset + done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A write that moves nothing would loop forever, so it is reported as a full disk through
      // errno.
      if (wrote == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

void ScratchFile::remove() {
  if (fd_ >= 0) ::close(fd_);
  // Resetting fd_, path_ and the slot means a second remove, or the later destructor, neither
  // closes nor unlinks again.
  fd_ = -1;
  if (!path_.empty()) removeIfPresent(path_);
  path_.clear();
  releaseTemporaryFile(cleanupSlot_);
  cleanupSlot_ = -1;
}

}  // namespace varno
