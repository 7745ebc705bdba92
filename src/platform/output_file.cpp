#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/interrupt_cleanup.h"
#include "platform/temporary_files.h"

namespace varno {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// A replacing output is synced to the disk before it takes the target's name.
// Its pages start on their way to the disk every this many bytes, while the
// rest is being made, so that the final sync has little left to wait for.
constexpr std::uint64_t kWritebackChunk = 1024 * 1024;

// The mode a replaced file keeps: its own when it exists, else what a fresh
// file would get under the current umask.
mode_t replacementMode(const std::string& target) {
  struct stat info;
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The whole content from the descriptor's start; none on a read error.
std::optional<std::string> readAll(int fd) {
  std::string content;
  char buffer[64 * 1024];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return content;
    content.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
}

// The file's content; none when there is no such file (or something else, a
// folder, has its name). False when it is there but cannot be read.
bool readFileIfThere(const std::string& path, std::optional<std::string>& content) {
  content.reset();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat info;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular) content = readAll(fd);
  ::close(fd);
  return !regular || content.has_value();
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

void OutputFile::fail(const std::string& what) {
  if (error_.empty()) error_ = what + ": " + std::strerror(errno);
  room_ = 0;
}

bool OutputFile::open(const std::string& path, Mode mode, LineEnd lineEnd, const OutputPreview& preview) {
  const bool opened = openFile(path, mode, lineEnd, preview);
  if (opened && mode == Mode::Replace) lane_.emplace(fd_);
  room_ = opened && ok() ? kBufferSize : 0;
  return opened;
}

bool OutputFile::openFile(const std::string& path, Mode mode, LineEnd lineEnd, const OutputPreview& preview) {
  discard();
  lineEnd_ = lineEnd == LineEnd::Lf ? "\n" : "\r\n";
  error_.clear();
  buffer_.resize(kBufferSize);
  used_ = 0;
  size_ = 0;
  writebackFrom_ = 0;
  mode_ = mode;
  target_ = path;
  preview_ = preview;
  change_.reset();
  if (preview_.dryRun) {
    if (!checkWritable()) return false;
    fd_ = createUnnamedFile(preview_.scratchFolder);
    if (fd_ < 0) fail("cannot create a scratch file for it");
    return fd_ >= 0;
  }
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
// system between two writes still ends with a whole line. A replacing output
// hands its buffer to a background write and goes on in another.
void OutputFile::flushBuffer(bool wholeLinesOnly) {
  if (lane_) {
    if (used_ > 0 && ok()) {
      const std::uint64_t from = size_ - used_;
      std::uint64_t writebackSize = 0;
      if (!preview_.dryRun && size_ - writebackFrom_ >= kWritebackChunk) writebackSize = size_ - writebackFrom_;
      if (lane_->write(from, buffer_, used_, writebackFrom_, writebackSize)) {
        writebackFrom_ += writebackSize;
      } else {
        fail("cannot write");
      }
      if (buffer_.size() < kBufferSize) buffer_.resize(kBufferSize);
    }
    used_ = 0;
    room_ = fd_ >= 0 && ok() ? kBufferSize : 0;
    return;
  }
  std::size_t end = used_;
  if (wholeLinesOnly && mode_ == Mode::Append) {
    const auto lastLineEnd = std::string_view(buffer_.data(), used_).rfind('\n');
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
  if (ok()) {
    std::memmove(buffer_.data(), buffer_.data() + end, used_ - end);
    used_ -= end;
  } else {
    used_ = 0;
  }
  room_ = fd_ >= 0 && ok() && used_ < kBufferSize ? kBufferSize - used_ : 0;
}

// A write that fills the buffer (or finds the file failed or closed).
void OutputFile::writeSlow(std::string_view text) {
  if (fd_ < 0 || !ok()) return;
  // Appending keeps a line that is longer than the buffer whole.
  if (used_ + text.size() > buffer_.size()) buffer_.resize(std::max(2 * buffer_.size(), used_ + text.size()));
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
  size_ += text.size();
  if (used_ >= kBufferSize) {
    flushBuffer(true);
  } else {
    room_ = kBufferSize - used_;
  }
}

// A dry run fails where the real one would fail to begin: a folder or file it
// may not write to, a folder where the file should be.
bool OutputFile::checkWritable() {
  struct stat info;
  const bool exists = ::stat(target_.c_str(), &info) == 0;
  if (::access((mode_ == Mode::Append && exists ? target_ : folderOf(target_)).c_str(), W_OK) != 0) {
    fail(mode_ == Mode::Append ? "cannot open" : "cannot create");
    return false;
  }
  if (exists && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    fail(mode_ == Mode::Append ? "cannot open" : "cannot replace");
    return false;
  }
  return true;
}

// Called with everything written out: in Replace mode the target still holds
// the old content and the temporary the new; appending in a real run, the
// target holds both; in a dry run, the unnamed file holds what is new.
// A real run writes its output even when the comparison cannot be made; a dry
// run has nothing else to say, and fails.
void OutputFile::compareWithOld() {
  std::optional<std::string> old;
  std::optional<std::string> fresh;
  if (!readFileIfThere(target_, old)) {
    if (preview_.dryRun) fail("cannot read its old content");
    return;
  }
  if (mode_ == Mode::Replace) {
    fresh = readAll(fd_);
  } else if (!preview_.dryRun) {
    fresh = std::move(old);
    old.reset();
    if (fresh && !created_) old = fresh->substr(0, static_cast<std::size_t>(appendedFrom_));
  } else if ((fresh = readAll(fd_))) {
    if (old) fresh->insert(0, *old);
  }
  if (!fresh) {
    if (preview_.dryRun) fail("cannot read its new content");
    return;
  }
  change_ = compareContents(old ? std::optional<std::string_view>(*old) : std::nullopt, *fresh, target_,
                            preview_.diff);
}

bool OutputFile::finish() {
  if (fd_ < 0) return false;
  flushBuffer(false);
  if (lane_ && !lane_->drain()) fail("cannot write");
  if (ok() && preview_.compare) compareWithOld();
  if (preview_.dryRun) {
    const bool done = ok();
    closeAndRelease();
    return done;
  }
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
  lane_.reset();
  if (::close(fd_) != 0) fail("cannot write");
  fd_ = -1;
  if (!ok()) discard();
  closeAndRelease();
  return ok();
}

// Leaves the target as it was: the new content is dropped, appended lines cut off.
void OutputFile::discard() {
  if (!preview_.dryRun && mode_ == Mode::Append && (fd_ >= 0 || created_)) {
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
  lane_.reset();  // its writes are done before the descriptor can be reused
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  room_ = 0;
  releaseTemporaryFile(temporarySlot_);
  releaseAppend(appendSlot_);
  temporarySlot_ = appendSlot_ = -1;
  created_ = false;
}

}  // namespace varno
