// A binary scratch file of one run, read and written at explicit offsets. It is
// always created fresh, and never through a symbolic link.
#pragma once

#include <cstdint>
#include <string>

namespace varno {

class ScratchFile {
 public:
  ScratchFile() = default;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile();

  // Creates an empty file. Anything that already has the name, a symbolic link
  // included, makes it fail: false with errno set.
  bool createNew(const std::string& path);
  // Creates a file in the folder that has no name at all, so that nothing is
  // left of it however the run ends. False with errno set.
  bool createUnnamed(const std::string& folder);

  // Reads up to `size` bytes; returns how many were read (fewer at the end of
  // the file), or -1 on error.
  std::int64_t readAt(std::uint64_t offset, char* data, std::size_t size) const;
  bool writeAt(std::uint64_t offset, const char* data, std::size_t size);

  // Closes and deletes the file.
  void remove();
  // Cuts the file to nothing.
  bool clear();

 private:
  int fd_ = -1;
  std::string path_;
  int cleanupSlot_ = -1;  // deleted by an interrupted run's clean-up
};

// Deletes a file if it is there; a missing file is not an error.
bool removeIfPresent(const std::string& path);

}  // namespace varno
