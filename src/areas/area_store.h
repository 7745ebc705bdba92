// The committed areas of a run, on disk: a data file with a 1024-byte slot per
// record (slot n at byte 1024 × n) and two indexes, by Maximus name and by tag.
// Records are numbered 1, 2, 3 ... in commit order and every walk visits them in
// that order. Only the records being worked on are in memory.
//
// A record from the store is a working copy; release() writes it back and enters
// its name and tag in the indexes, where the first record released with a key
// keeps it. A copy released unchanged writes nothing. A record whose stored form
// exceeds its slot keeps the first 1024 bytes there and the rest in an overflow
// area further on in the data file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "areas/area_record.h"
#include "platform/disk_index.h"
#include "platform/folder_lock.h"
#include "platform/scratch_file.h"

namespace varno {

class AreaStore {
 public:
  static constexpr std::size_t kSlotSize = 1024;
  static constexpr const char* kDataFile = "M_DATA.SWP";
  static constexpr const char* kNameIndexFile = "M_NIDX.SWP";
  static constexpr const char* kTagIndexFile = "M_TIDX.SWP";

  AreaStore() = default;
  AreaStore(const AreaStore&) = delete;
  AreaStore& operator=(const AreaStore&) = delete;

  // Takes the folder's lock, deletes scratch files left by an earlier run and
  // creates empty ones. Any failure ends the run.
  void open(const std::string& folder = ".");
  // Closes and deletes the scratch files.
  void close();

  // Gives the record the next number and releases it.
  void commit(AreaRecord record);
  void release(AreaRecord record);
  AreaRecord load(std::int32_t recordNo);

  bool nameExists(std::string_view name);
  std::optional<AreaRecord> findByName(std::string_view name);
  std::optional<AreaRecord> findByTag(std::string_view tag);

  // Visits records 1, 2, 3 ... in order; each is released (written back when
  // changed) before the next is loaded.
  void forEach(const std::function<void(AreaRecord&)>& visit);

  std::int32_t areaCount() const { return nextRecordNo_ - 1; }

  // The paths of the three scratch files, open or not.
  std::vector<std::string> scratchFiles() const;

 private:
  struct Overflow {
    std::uint64_t offset = 0;
    std::uint64_t capacity = 0;
    std::uint64_t size = 0;
  };
  // The slots a walk has read ahead; a write into them cuts the window short.
  struct WalkWindow {
    std::int32_t current = 0;
    std::int32_t end = 0;
  };

  void writeBack(AreaRecord& record);
  void writeOverflow(std::int32_t recordNo, std::string_view rest);
  void freeSlotPage(std::int32_t recordNo);
  void moveOverflow(std::int32_t owner);
  std::uint64_t allocate(std::uint64_t size);
  AreaRecord decode(std::int32_t recordNo, std::string_view head);
  std::optional<AreaRecord> findIn(DiskIndex& index, std::string_view key);
  void checkIndex(const DiskIndex& index, const char* file);

  std::string folder_;
  FolderLock lock_;
  ScratchFile data_;
  std::unique_ptr<DiskIndex> names_;
  std::unique_ptr<DiskIndex> tags_;
  std::int32_t nextRecordNo_ = 1;
  std::uint64_t dataEnd_ = 0;
  std::unordered_map<std::int32_t, Overflow> overflowOf_;
  std::map<std::uint64_t, std::int32_t> overflowAt_;
  std::vector<WalkWindow*> walks_;
};

}  // namespace varno
