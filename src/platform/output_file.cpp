#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/interrupt_cleanup.h"
#include "platform/temporary_files.h"

namespace varno {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// The mode a replaced file keeps: its own when it exists, else what a fresh
// file would get under the current umask.
mode_t replacementMode(const std::string& target) {
  struct stat info;
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

void OutputFile::fail(const std::string& what) {
  if (error_.empty()) error_ = what + ": " + std::strerror(errno);
}

bool OutputFile::open(const std::string& path, Mode mode, LineEnd lineEnd) {
  discard();
  lineEnd_ = lineEnd == LineEnd::Lf ? "\n" : "\r\n";
  error_.clear();
  buffer_.clear();
  size_ = 0;
  mode_ = mode;
  target_ = path;
  const DeferredInterrupts deferred;  // made and registered as one step
  if (mode == Mode::Append) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    created_ = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    struct stat info;
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0) {
      appendedFrom_ = info.st_size;
      appendSlot_ = registerAppend(fd_, appendedFrom_);
      if (created_) temporarySlot_ = registerTemporaryFile(path);
    } else {
      fail("cannot open");
      closeAndRelease();
    }
  } else {
    removeStaleTemporaries(folderOf(path));
    fd_ = createLockedTemporary(folderOf(path), kNewFilePrefix, temporary_);
    if (fd_ < 0) {
      fail("cannot create");
    } else {
      temporarySlot_ = registerTemporaryFile(temporary_);
    }
  }
  return fd_ >= 0;
}

// Appends go out in whole lines until the end, so that a file cut off by the
// system between two writes still ends with a whole line.
void OutputFile::flushBuffer(bool wholeLinesOnly) {
  std::size_t end = buffer_.size();
  if (wholeLinesOnly && mode_ == Mode::Append) {
    const auto lastLineEnd = buffer_.rfind('\n');
    end = lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1;
  }
  std::size_t done = 0;
  while (fd_ >= 0 && done < end) {
    const ssize_t wrote = ::write(fd_, buffer_.data() + done, end - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = ENOSPC;
      fail("cannot write");
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  buffer_.erase(0, ok() ? end : buffer_.size());
}

void OutputFile::write(std::string_view text) {
  if (fd_ < 0 || !ok()) return;
  buffer_.append(text);
  size_ += text.size();
  if (buffer_.size() >= kBufferSize) flushBuffer(true);
}

void OutputFile::writeLine(std::string_view text) {
  write(text);
  write(lineEnd_);
}

bool OutputFile::finish() {
  if (fd_ < 0) return false;
  flushBuffer(false);
  if (mode_ == Mode::Replace && ok()) {
    if (::fchmod(fd_, replacementMode(target_)) != 0) fail("cannot set permissions");
    if (ok() && ::fsync(fd_) != 0) fail("cannot write");
    const DeferredInterrupts deferred;  // renamed and released as one step
    if (ok() && ::rename(temporary_.c_str(), target_.c_str()) != 0) fail("cannot replace");
    if (ok()) {
      temporary_.clear();  // it is the target now
      releaseTemporaryFile(temporarySlot_);
      temporarySlot_ = -1;
    }
  }
  if (!ok()) {
    discard();
    return false;
  }
  if (::close(fd_) != 0) fail("cannot write");
  fd_ = -1;
  if (!ok()) discard();
  closeAndRelease();
  return ok();
}

// Leaves the target as it was: the new content is dropped, appended lines cut off.
void OutputFile::discard() {
  if (mode_ == Mode::Append && (fd_ >= 0 || created_)) {
    if (created_) {
      ::unlink(target_.c_str());
    } else if (fd_ >= 0) {
      [[maybe_unused]] const int ignored = ::ftruncate(fd_, appendedFrom_);
    }
  }
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  closeAndRelease();
}

void OutputFile::closeAndRelease() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  releaseTemporaryFile(temporarySlot_);
  releaseAppend(appendSlot_);
  temporarySlot_ = appendSlot_ = -1;
  created_ = false;
}

}  // namespace varno
