// An advisory lock on a folder, so that two runs in one folder cannot share (and
// corrupt) the same scratch files. Held until release() or the end of the process.
#pragma once

#include <string>

namespace varno {

class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { release(); }

  // False when another process holds the lock on the folder.
  bool acquire(const std::string& folder);
  void release();

 private:
  int fd_ = -1;
};

}  // namespace varno
