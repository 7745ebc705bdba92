// The committed areas of a run, on disk: a data file of cells, one per record,
// and two indexes, by Maximus name and by tag. Records are numbered 1, 2, 3 ...
// in commit order and every walk visits them in that order. Only the records
// being worked on are in memory, with a few windows of consecutive cells that
// walks and commits read and write in one go.
//
// A cell is a 4-byte capacity and room for the record's stored form, a little
// more than it needed when written; cells are packed one after the other in
// commit order, and memory keeps where each record's cell starts (4 bytes a
// record). A record that outgrows its cell moves to a new one at the end of the
// file. Visits of most records of a stretch (forEachOf) move the whole stretch
// there in order; a walk that had to read many dead cells makes the next walk
// move every cell, so that walks go on reading live cells in order.
//
// A record from the store is a working copy; release() writes it back and enters
// its name and tag in the indexes, where the first record released with a key
// keeps it. (Tags are entered when tags are first looked for, in record order: a
// run that never looks an area up by tag builds no tag index.) A copy released
// unchanged writes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_record.h"
#include "platform/folder_lock.h"
#include "platform/hash_index.h"
#include "platform/scratch_file.h"

namespace varno {

class AreaStore {
 public:
  static constexpr const char* kDataFile = "M_DATA.SWP";
  static constexpr const char* kNameIndexFile = "M_NIDX.SWP";
  static constexpr const char* kTagIndexFile = "M_TIDX.SWP";

  AreaStore() = default;
  AreaStore(const AreaStore&) = delete;
  AreaStore& operator=(const AreaStore&) = delete;

  // Takes the folder's lock, deletes scratch files left by an earlier run and
  // creates empty ones. Any failure ends the run (RunError).
  void open(const std::string& folder = ".");
  // Closes and deletes the scratch files.
  void close();

  // Gives the record the next number and releases it; the record is left as
  // committed (with its number), for the caller to reuse.
  void commit(AreaRecord& record);
  void commit(AreaRecord&& record) { commit(record); }
  void release(AreaRecord record);
  AreaRecord load(std::int32_t recordNo);

  bool nameExists(std::string_view name);
  // Enters a name for a record in the name index without storing it in the
  // record; the first record entered or released with a name keeps it.
  void enterName(std::string_view name, std::int32_t recordNo);
  // Gives a record a name, as a release of it renamed would (stored, and
  // entered in the name index), without loading it: for a reading walk, whose
  // record in hand keeps its old name.
  void storeName(std::int32_t recordNo, std::string_view name);
  std::optional<AreaRecord> findByName(std::string_view name);
  std::optional<AreaRecord> findByTag(std::string_view tag);
  // Visits every record's number and tag in record order, the tag read in place
  // where it can be (valid during the visit only).
  void forEachTag(const std::function<void(std::int32_t recordNo, std::string_view tag)>& visit);
  // The number of the first record released with the tag, without loading it.
  std::optional<std::int32_t> recordNoOfTag(std::string_view tag);

  // Visits records 1, 2, 3 ... in order; each is written back, when changed,
  // before the next is visited. The record handed over is one object reused for
  // the whole walk.
  void forEach(const std::function<void(AreaRecord&)>& visit);
  // A walk that only reads, and reads only the texts named (StoredTexts); the
  // others are empty in the record handed over.
  void forEachReading(std::uint16_t texts, const std::function<void(const AreaRecord&)>& visit);

  // Visits the records numbered, which must come in ascending order; a number
  // that repeats is one visit per mention of the same record. Each record is
  // written back, when changed, after its last visit. Dense runs of numbers go
  // through the window like a walk.
  void forEachOf(std::span<const std::int32_t> recordNos,
                 const std::function<void(AreaRecord&, std::size_t mention)>& visit);

  // Gives each record numbered (ascending; a number may repeat, the later
  // description then coming later) its description, as a visit that called
  // setDescription(description, priority) would.
  void describeEach(std::span<const std::int32_t> recordNos, std::span<const std::string_view> descriptions,
                    std::int16_t priority);

  std::int32_t areaCount() const { return nextRecordNo_ - 1; }

  // The folder that holds the scratch files.
  const std::string& folder() const { return folder_; }
  // The paths of the three scratch files, open or not.
  std::vector<std::string> scratchFiles() const;

 private:
  enum class Key { Name, Tag };
  // Consecutive bytes of the data file, from the start of a cell, held in
  // memory; it may end inside a cell, which it then does not hold. Changes to
  // the cells it holds reach the file when the window is given up.
  struct Window {
    std::uint64_t start = 0;
    std::string bytes;  // the cells, from `start`
    bool dirty = false;
    std::uint64_t lastUse = 0;
    std::uint64_t end() const { return start + bytes.size(); }
  };

  void writeBack(AreaRecord& record, bool toEnd = false);
  void offerKeys(const AreaRecord& record);
  void enterCommittedTags();
  void visitTags(std::int32_t from, const std::function<void(std::int32_t, std::string_view)>& visit);
  std::uint64_t cellAt(std::int32_t recordNo) const;
  void placeCell(std::int32_t recordNo, std::uint64_t at);
  std::string_view storedForm(std::int32_t recordNo, bool walking);
  std::uint32_t capacityAt(std::uint64_t at);
  void writeInPlace(std::uint64_t at, const AreaRecord& record, std::size_t size);
  char* roomAtEnd(std::uint64_t cell, std::uint64_t& at);
  std::uint64_t appendBytes(std::string_view content, std::uint64_t capacity);
  std::uint64_t appendCell(const AreaRecord& record, std::size_t size);
  void moveCellToEnd(std::int32_t recordNo);
  void moveFormToEnd(std::int32_t recordNo, std::string_view form);
  std::int32_t movingStretchFrom(std::span<const std::int32_t> recordNos);
  void moveStretch(std::int32_t from, std::span<const std::int32_t> recordNos,
                   const std::function<void(std::int32_t, std::size_t, std::size_t)>& moveVisited);
  bool walkMovesCells();
  void walkEnded(bool movedCells);
  Window* windowAt(std::uint64_t at);
  Window* loadWindow(std::uint64_t at);
  Window& freeWindow();
  void giveUp(Window& window);
  void settle(std::uint64_t from, std::uint64_t to);
  void flush(Window& window);
  void decodeInto(std::int32_t recordNo, AreaRecord& record, std::uint16_t texts = StoredTexts::All,
                  bool walking = false);
  std::optional<std::int32_t> find(Key key, std::string_view text);
  HashIndex& indexOf(Key key) { return key == Key::Name ? *names_ : *tags_; }
  void checkIndex(Key key);

  std::string folder_;
  FolderLock lock_;
  ScratchFile data_;
  std::unique_ptr<HashIndex> names_;
  std::unique_ptr<HashIndex> tags_;
  // The empty name and tag, which every record has until it gets one, are kept
  // out of the indexes: they are in once any record has been released with them.
  bool emptyNameEntered_ = false;
  // The last name nameExists() did not find, while no name has been entered
  // since: numbering asks for a name, then gives it, and one look is enough.
  std::string knownAbsentName_;
  std::uint64_t knownAbsentHash_ = 0;
  bool emptyTagEntered_ = false;
  std::int32_t tagsEnteredBefore_ = 1;  // records below this number have their tags in the index
  std::int32_t nextRecordNo_ = 1;
  // Where each record's cell starts, in units of 8 bytes (cells are multiples of
  // 8); record 0 is the discarded area, which has a cell once it is released.
  std::vector<std::uint32_t> cellOf_;
  std::uint64_t fileEnd_ = 0;
  std::uint64_t liveBytes_ = 0;
  std::uint64_t bytesRead_ = 0;  // by windows, over the run
  std::uint64_t walkStartBytesRead_ = 0;
  bool moveCellsNextWalk_ = false;
  std::int32_t movedThrough_ = 0;  // the last record of the last stretch forEachOf moved
  std::vector<Window> windows_;
  std::uint64_t uses_ = 0;
  std::string form_;       // a stored form being written outside the windows
  std::string cellBytes_;  // a cell being read outside the windows
  std::string cellCopy_;   // a cell being moved
};

}  // namespace varno
