// MAREA.DAT, the compiled message areas of Maximus 3: after a 32-bit id, one
// entry per area, each a header, its override entries and its string heap.
// Only the area's name, path and echo tag are read, as from AREA.DAT.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "areas/area_dat.h"

namespace varno {

// The first four bytes of a MAREA.DAT, little-endian; an AREA.DAT starts "ADAT".
inline constexpr std::uint32_t kMareaDatId = 0x1A49023F;

// True when the file can be read and starts with the id.
bool isMareaDat(const std::string& fileName);

class MareaDatReader {
 public:
  // The name as written, else as resolveDosPath finds it; false when it cannot
  // be opened or does not start with the id.
  bool open(const std::string& fileName);

  // The next area; false at the end of the file, when the file is damaged (see
  // damage()) or when it cannot be read (see failed()).
  bool next(AreaDatRecord& record);

  // What is wrong with the file, when next() found it damaged; empty otherwise.
  const std::string& damage() const { return damage_; }
  bool failed() const { return failed_; }

 private:
  bool read(std::size_t size);
  bool damaged(const std::string& what);

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string entry_;
  std::int32_t entriesRead_ = 0;
  std::string damage_;
  bool failed_ = false;
};

}  // namespace varno
