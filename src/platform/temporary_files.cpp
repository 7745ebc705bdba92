#include "platform/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/interrupt_cleanup.h"

namespace varno {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// Deletes the file if no run holds it: its lock can be taken, and the name still
// leads to the file locked (not one made in its place meanwhile).
void removeIfStale(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat opened;
  struct stat named;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
      ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named)) {
    ::unlink(path.c_str());
  }
  ::close(fd);
}

}  // namespace

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int createLockedTemporary(const std::string& folder, std::string_view prefix, std::string& path) {
  for (;;) {
    std::string pattern = join(folder, std::string(prefix) + "XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Between its creation and the lock another run may take it for a leftover
    // and delete it; the file is then no longer linked, and a new one is made.
    struct stat info {};
    const bool locked = ::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &info) == 0;
    if (locked && info.st_nlink > 0) {
      path = name.data();
      return fd;
    }
    const int error = errno;
    ::close(fd);
    if (!locked) {
      ::unlink(name.data());
      errno = error;
      return -1;
    }
  }
}

int createUnnamedFile(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // Without O_TMPFILE here: a temporary name, gone at once (an interrupted run's
  // leftover has the temporary pattern, which later runs remove).
  std::string path;
  const DeferredInterrupts deferred;  // made and unnamed as one step
  const int named = createLockedTemporary(folder, kNewFilePrefix, path);
  if (named >= 0) ::unlink(path.c_str());
  return named;
}

void removeStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(kNewFilePrefix) || name.starts_with(kBackupPrefix)) candidates.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : candidates) removeIfStale(join(folder, name));
}

}  // namespace varno
