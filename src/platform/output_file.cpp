#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace varno {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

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

bool OutputFile::open(const std::string& path, Mode mode) {
  discard();
  error_.clear();
  buffer_.clear();
  mode_ = mode;
  target_ = path;
  if (mode == Mode::Append) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) fail("cannot open");
  } else {
    std::string pattern = folderOf(path) + "/.varno-new-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
      fail("cannot create");
    } else {
      temporary_ = name.data();
    }
  }
  return fd_ >= 0;
}

void OutputFile::flushBuffer() {
  std::size_t done = 0;
  while (fd_ >= 0 && done < buffer_.size()) {
    const ssize_t wrote = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = ENOSPC;
      fail("cannot write");
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  buffer_.clear();
}

void OutputFile::write(std::string_view text) {
  if (fd_ < 0 || !ok()) return;
  buffer_.append(text);
  if (buffer_.size() >= kBufferSize) flushBuffer();
}

void OutputFile::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

bool OutputFile::finish() {
  if (fd_ < 0) return false;
  flushBuffer();
  if (mode_ == Mode::Replace && ok()) {
    if (::fchmod(fd_, replacementMode(target_)) != 0) fail("cannot set permissions");
    if (ok() && ::fsync(fd_) != 0) fail("cannot write");
  }
  if (::close(fd_) != 0) fail("cannot write");
  fd_ = -1;
  if (mode_ == Mode::Replace) {
    if (ok() && ::rename(temporary_.c_str(), target_.c_str()) != 0) fail("cannot replace");
    if (!ok()) ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  return ok();
}

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace varno
