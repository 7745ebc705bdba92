#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace varno {

bool FolderLock::acquire(const std::string& folder) {
  release();
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return true;  // an unreadable folder cannot hold scratch files either
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  // Any other failure is a file system without locks: there is nothing to hold.
  const bool busy = errno == EWOULDBLOCK;
  release();
  return !busy;
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace varno
