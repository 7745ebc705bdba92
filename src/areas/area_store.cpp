#include "areas/area_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/byte_codec.h"
#include "platform/run_error.h"

namespace varno {

namespace {

// Walks and commits move through the data file a window of this many bytes at a
// time. A walk may read from two places at once (cells where they were committed
// and cells that moved) while it appends cells that move now: a few windows.
constexpr std::size_t kWindowBytes = 64 * 1024;
constexpr std::size_t kWindows = 4;
constexpr std::size_t kCellHeader = 4;
// Room a new cell leaves for its record to grow: a name given by numbering fits.
constexpr std::size_t kGrowthRoom = 12;
constexpr std::uint32_t kNoCell = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kNoOffset = std::numeric_limits<std::uint64_t>::max();
// A cell outside the windows is read this much at a time, the rest when larger.
constexpr std::size_t kFirstRead = 512;

std::uint64_t cellSizeFor(std::size_t formSize) { return (kCellHeader + formSize + kGrowthRoom + 7) / 8 * 8; }

std::uint32_t capacityIn(const char* cell) { return loadU32(reinterpret_cast<const unsigned char*>(cell)); }

void putCapacity(char* cell, std::uint64_t capacity) {
  const auto value = static_cast<std::uint32_t>(capacity);
  for (int i = 0; i < 4; ++i) cell[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The scratch files are the run's only copy of its areas: without them every
// output would be wrong, so a failure ends the run before anything is written.
[[noreturn]] void scratchFailure(const std::string& file, const std::string& reason) {
  throw RunError(1, "ERROR: scratch file " + file + ": " + reason + "\n", MessageStream::Err);
}

[[noreturn]] void damaged(std::int32_t recordNo) {
  scratchFailure(AreaStore::kDataFile, "record " + std::to_string(recordNo) + " is damaged");
}

}  // namespace

void AreaStore::open(const std::string& folder) {
  folder_ = folder;
  if (!lock_.acquire(folder)) {
    throw RunError(1, "ERROR: another run of VARNO is using the scratch files in this folder.\n", MessageStream::Err);
  }
  // Leftovers of an earlier run go first (a link is removed, never followed);
  // the files are then created new, so nothing planted meanwhile is written to.
  for (const char* file : {kNameIndexFile, kTagIndexFile, kDataFile}) {
    if (!removeIfPresent(folder + "/" + file)) scratchFailure(file, std::strerror(errno));
  }
  std::string error;
  names_ = HashIndex::create(folder + "/" + kNameIndexFile, error);
  if (!names_) scratchFailure(kNameIndexFile, error);
  tags_ = HashIndex::create(folder + "/" + kTagIndexFile, error);
  if (!tags_) scratchFailure(kTagIndexFile, error);
  if (!data_.createNew(folder + "/" + kDataFile)) scratchFailure(kDataFile, std::strerror(errno));
  nextRecordNo_ = 1;
  cellOf_.assign(1, kNoCell);
  fileEnd_ = liveBytes_ = bytesRead_ = walkStartBytesRead_ = 0;
  moveCellsNextWalk_ = false;
  movedThrough_ = 0;
  emptyNameEntered_ = emptyTagEntered_ = false;
  tagsEnteredBefore_ = 1;
  windows_.assign(kWindows, Window{});
  for (Window& window : windows_) window.bytes.reserve(kWindowBytes);
}

std::vector<std::string> AreaStore::scratchFiles() const {
  return {folder_ + "/" + kDataFile, folder_ + "/" + kNameIndexFile, folder_ + "/" + kTagIndexFile};
}

void AreaStore::close() {
  data_.remove();
  if (names_) names_->remove();
  if (tags_) tags_->remove();
  names_.reset();
  tags_.reset();
  windows_.clear();
  cellOf_.clear();
  lock_.release();
}

void AreaStore::commit(AreaRecord& record) {
  record.recordNo_ = nextRecordNo_++;
  record.unchangedSinceLoad_ = false;
  record.nameChanged_ = record.tagChanged_ = true;
  cellOf_.push_back(kNoCell);
  writeBack(record);
}

void AreaStore::release(AreaRecord record) { writeBack(record); }

// A record written `toEnd` gets a new cell at the end of the file, changed or not.
void AreaStore::writeBack(AreaRecord& record, bool toEnd) {
  if (!record.unchangedSinceLoad_ || toEnd) {
    const std::int32_t n = record.recordNo_;
    const std::size_t size = record.storedSize();
    const std::uint64_t at = cellAt(n);
    const std::uint64_t capacity = at == kNoOffset ? 0 : capacityAt(at);
    if (at != kNoOffset && size <= capacity && !toEnd) {
      writeInPlace(at, record, size);
    } else {
      if (at != kNoOffset) liveBytes_ -= kCellHeader + capacity;
      placeCell(n, appendCell(record, size));
    }
  }
  // A discarded, never committed area (number 0) must not capture its keys:
  // later lookups expect the committed area of a tag.
  if (record.recordNo_ != 0) offerKeys(record);
}

// Enters the record's name and tag unless a record released earlier has them.
void AreaStore::offerKeys(const AreaRecord& record) {
  // A key unchanged since the record was loaded was offered when it was released with it.
  if (record.nameChanged_) enterName(record.name_, record.recordNo_);
  // A tag is given once, before its record is committed, and is entered when
  // tags are first looked for (enterCommittedTags); only a record that has been
  // given another one since must be entered now.
  if (record.tagChanged_ && record.recordNo_ < tagsEnteredBefore_) {
    if (record.tag_.empty()) {
      emptyTagEntered_ = true;
    } else {
      tags_->insertIfAbsent(record.tag_, record.recordNo_);
      checkIndex(Key::Tag);
    }
  }
}

void AreaStore::enterName(std::string_view name, std::int32_t recordNo) {
  if (name.empty()) {
    emptyNameEntered_ = true;
    return;
  }
  if (name == knownAbsentName_) {
    names_->insertAbsent(name, recordNo, knownAbsentHash_);
  } else {
    names_->insertIfAbsent(name, recordNo);
  }
  knownAbsentName_.clear();
  checkIndex(Key::Name);
}

void AreaStore::storeName(std::int32_t recordNo, std::string_view name) {
  const std::uint64_t at = cellAt(recordNo);
  if (at == kNoOffset) damaged(recordNo);
  // The common case: the cell is in the walk's window and has room for the name.
  if (Window* window = windowAt(at)) {
    char* cell = window->bytes.data() + (at - window->start);
    if (AreaRecord::renameStored(cell + kCellHeader, capacityIn(cell), name)) {
      window->dirty = true;
      enterName(name, recordNo);
      return;
    }
  }
  AreaRecord record;
  decodeInto(recordNo, record);
  record.setName(name);
  writeBack(record);
}

// Enters the tags of the records committed since the last look-up by tag, in
// record order, so that each tag keeps its first record. A run that never looks
// an area up by tag never builds the tag index.
void AreaStore::enterCommittedTags() {
  if (tagsEnteredBefore_ >= nextRecordNo_) return;
  visitTags(tagsEnteredBefore_, [this](std::int32_t n, std::string_view tag) {
    if (tag.empty()) {
      emptyTagEntered_ = true;
    } else {
      tags_->insertIfAbsent(tag, n);
    }
  });
  tagsEnteredBefore_ = nextRecordNo_;
  checkIndex(Key::Tag);
}

void AreaStore::forEachTag(const std::function<void(std::int32_t, std::string_view)>& visit) { visitTags(1, visit); }

void AreaStore::visitTags(std::int32_t from, const std::function<void(std::int32_t, std::string_view)>& visit) {
  AreaRecord record;
  for (std::int32_t n = from; n < nextRecordNo_; ++n) {
    // Read in place from the cell; a tag that is not at its usual place (after
    // a long node list) takes a whole decode.
    std::string_view tag;
    if (!AreaRecord::peekStoredTag(storedForm(n, true), tag)) {
      decodeInto(n, record, StoredTexts::Tag, true);
      tag = record.tag_;
    }
    visit(n, tag);
  }
}

void AreaStore::checkIndex(Key key) {
  const std::string& error = indexOf(key).error();
  if (!error.empty()) scratchFailure(key == Key::Name ? kNameIndexFile : kTagIndexFile, error);
}

std::uint64_t AreaStore::cellAt(std::int32_t recordNo) const {
  if (recordNo < 0 || static_cast<std::size_t>(recordNo) >= cellOf_.size()) return kNoOffset;
  const std::uint32_t cell = cellOf_[static_cast<std::size_t>(recordNo)];
  return cell == kNoCell ? kNoOffset : std::uint64_t{cell} * 8;
}

void AreaStore::placeCell(std::int32_t recordNo, std::uint64_t at) {
  if (at / 8 >= kNoCell) scratchFailure(kDataFile, "the file has grown too large");
  cellOf_[static_cast<std::size_t>(recordNo)] = static_cast<std::uint32_t>(at / 8);
}

// The window that holds the whole cell at `at`, if any. A window may end in the
// middle of a cell: that cell is not held by it.
AreaStore::Window* AreaStore::windowAt(std::uint64_t at) {
  for (Window& window : windows_) {
    if (at >= window.start && at + kCellHeader <= window.end() &&
        capacityIn(window.bytes.data() + (at - window.start)) <= window.end() - at - kCellHeader) {
      window.lastUse = ++uses_;
      return &window;
    }
  }
  return nullptr;
}

// The window least used of late, emptied.
AreaStore::Window& AreaStore::freeWindow() {
  Window* oldest = &windows_.front();
  for (Window& window : windows_) {
    if (window.lastUse < oldest->lastUse) oldest = &window;
  }
  giveUp(*oldest);
  oldest->lastUse = ++uses_;
  return *oldest;
}

void AreaStore::giveUp(Window& window) {
  flush(window);
  window.bytes.clear();
  window.start = 0;
  window.lastUse = 0;
}

void AreaStore::flush(Window& window) {
  if (window.dirty && !window.bytes.empty() && !data_.writeAt(window.start, window.bytes.data(), window.bytes.size())) {
    scratchFailure(kDataFile, std::strerror(errno));
  }
  window.dirty = false;
}

// Before the file itself is read or written at [from, to): the windows that
// hold any of those bytes are written out and given up, so that no byte is
// held in two places.
void AreaStore::settle(std::uint64_t from, std::uint64_t to) {
  for (Window& window : windows_) {
    if (window.start < to && from < window.end()) giveUp(window);
  }
}

// A window of the cells from `at` on, read from the file; none when the cell at
// `at` is larger than a window.
AreaStore::Window* AreaStore::loadWindow(std::uint64_t at) {
  const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kWindowBytes, fileEnd_ - at));
  settle(at, at + want);
  Window& window = freeWindow();
  window.start = at;
  window.bytes.resize(want);
  const std::int64_t got = data_.readAt(at, window.bytes.data(), want);
  if (got < 0) scratchFailure(kDataFile, std::strerror(errno));
  bytesRead_ += static_cast<std::uint64_t>(got);
  window.bytes.resize(static_cast<std::size_t>(got));
  if (windowAt(at) != &window) {
    giveUp(window);
    return nullptr;
  }
  return &window;
}

// The record's stored form with what follows it in its cell: from a window (for
// a walk, the window moves on to it), or read on its own.
std::string_view AreaStore::storedForm(std::int32_t recordNo, bool walking) {
  const std::uint64_t at = cellAt(recordNo);
  if (at >= fileEnd_) damaged(recordNo);
  Window* window = windowAt(at);
  if (!window && walking) window = loadWindow(at);
  if (window) {
    const char* cell = window->bytes.data() + (at - window->start);
    return {cell + kCellHeader, capacityIn(cell)};
  }
  settle(at, at + kFirstRead);
  cellBytes_.resize(kFirstRead);
  const std::int64_t got = data_.readAt(at, cellBytes_.data(), kFirstRead);
  if (got < 0) scratchFailure(kDataFile, std::strerror(errno));
  if (got < static_cast<std::int64_t>(kCellHeader)) damaged(recordNo);
  const std::size_t cell = kCellHeader + capacityIn(cellBytes_.data());
  if (cell > static_cast<std::size_t>(got)) {
    if (cell > fileEnd_ - at) damaged(recordNo);
    settle(at, at + cell);
    cellBytes_.resize(cell);
    const std::size_t rest = cell - static_cast<std::size_t>(got);
    if (data_.readAt(at + static_cast<std::uint64_t>(got), cellBytes_.data() + got, rest) !=
        static_cast<std::int64_t>(rest)) {
      scratchFailure(kDataFile, "cannot read record " + std::to_string(recordNo));
    }
  }
  return std::string_view(cellBytes_).substr(kCellHeader, cell - kCellHeader);
}

std::uint32_t AreaStore::capacityAt(std::uint64_t at) {
  if (const Window* window = windowAt(at)) return capacityIn(window->bytes.data() + (at - window->start));
  settle(at, at + kCellHeader);
  char header[kCellHeader];
  if (data_.readAt(at, header, kCellHeader) != static_cast<std::int64_t>(kCellHeader)) {
    scratchFailure(kDataFile, "cannot read a record's size");
  }
  return capacityIn(header);
}

void AreaStore::writeInPlace(std::uint64_t at, const AreaRecord& record, std::size_t size) {
  if (Window* window = windowAt(at)) {
    // The common case: encoded straight into its cell in the window.
    record.writeSlot(window->bytes.data() + (at - window->start) + kCellHeader);
    window->dirty = true;
    return;
  }
  form_.clear();
  form_.reserve(size);
  record.writeSlot(form_);
  settle(at, at + kCellHeader + size);
  if (!data_.writeAt(at + kCellHeader, form_.data(), form_.size())) scratchFailure(kDataFile, std::strerror(errno));
}

// Room for a cell of `cell` bytes at the end of the file, in a window: where it
// starts in the file, and null when the cell is larger than a window (the caller
// writes it). The end of the file moves past it.
char* AreaStore::roomAtEnd(std::uint64_t cell, std::uint64_t& at) {
  at = fileEnd_;
  fileEnd_ += cell;
  liveBytes_ += cell;
  if (cell > kWindowBytes) return nullptr;
  // New cells go through a window too: a commit costs no system call.
  Window* tail = nullptr;
  for (Window& window : windows_) {
    if (window.end() == at && window.bytes.size() + cell <= kWindowBytes &&
        (!window.bytes.empty() || window.start == at)) {
      tail = &window;
      break;
    }
  }
  if (!tail) {
    tail = &freeWindow();
    tail->start = at;
  }
  const std::size_t offset = tail->bytes.size();
  tail->bytes.resize(offset + static_cast<std::size_t>(cell));
  tail->dirty = true;
  tail->lastUse = ++uses_;
  return tail->bytes.data() + offset;
}

// A new cell at the end of the file with `capacity` bytes of room, `content`
// at their start; where it starts.
std::uint64_t AreaStore::appendBytes(std::string_view content, std::uint64_t capacity) {
  const std::uint64_t cell = kCellHeader + capacity;
  std::uint64_t at = 0;
  if (char* room = roomAtEnd(cell, at)) {
    putCapacity(room, capacity);
    std::memcpy(room + kCellHeader, content.data(), content.size());
    return at;
  }
  std::string bytes(kCellHeader, '\0');
  putCapacity(bytes.data(), capacity);
  bytes.append(content);
  bytes.resize(static_cast<std::size_t>(cell));
  if (!data_.writeAt(at, bytes.data(), bytes.size())) scratchFailure(kDataFile, std::strerror(errno));
  return at;
}

// A new cell for the record at the end of the file; where it starts.
std::uint64_t AreaStore::appendCell(const AreaRecord& record, std::size_t size) {
  const std::uint64_t capacity = cellSizeFor(size) - kCellHeader;
  if (kCellHeader + capacity > kWindowBytes) {
    form_.clear();
    record.writeSlot(form_);
    return appendBytes(form_, capacity);
  }
  // Encoded straight into the window.
  std::uint64_t at = 0;
  char* room = roomAtEnd(kCellHeader + capacity, at);
  putCapacity(room, capacity);
  record.writeSlot(room + kCellHeader);
  return at;
}

// Gives the record a new cell at the end of the file holding `form`, its stored
// form (which must not lie in a window).
void AreaStore::moveFormToEnd(std::int32_t recordNo, std::string_view form) {
  const std::uint64_t old = cellAt(recordNo);
  if (old != kNoOffset) liveBytes_ -= kCellHeader + capacityAt(old);
  placeCell(recordNo, appendBytes(form, cellSizeFor(form.size()) - kCellHeader));
}

// Copies the record's cell as it is to the end of the file.
void AreaStore::moveCellToEnd(std::int32_t recordNo) {
  cellCopy_.assign(storedForm(recordNo, true));
  liveBytes_ -= kCellHeader + cellCopy_.size();
  placeCell(recordNo, appendBytes(cellCopy_, cellCopy_.size()));
}

// Fills the record from its cell.
void AreaStore::decodeInto(std::int32_t recordNo, AreaRecord& record, std::uint16_t texts, bool walking) {
  if (!record.readSlot(storedForm(recordNo, walking), texts)) damaged(recordNo);
  record.recordNo_ = recordNo;
  record.unchangedSinceLoad_ = true;
  record.nameChanged_ = record.tagChanged_ = false;
}

AreaRecord AreaStore::load(std::int32_t recordNo) {
  AreaRecord record;
  decodeInto(recordNo, record);
  return record;
}

// The first record released with the key.
std::optional<std::int32_t> AreaStore::find(Key key, std::string_view text) {
  const auto recordNo = indexOf(key).find(text);
  checkIndex(key);
  return recordNo;
}

bool AreaStore::nameExists(std::string_view name) {
  if (name.empty()) return emptyNameEntered_;
  const std::uint64_t hash = hashKey(name);
  const bool exists = names_->find(name, hash).has_value();
  checkIndex(Key::Name);
  if (!exists) {
    knownAbsentName_.assign(name);
    knownAbsentHash_ = hash;
  }
  return exists;
}

std::optional<std::int32_t> AreaStore::recordNoOfTag(std::string_view tag) {
  if (tag.empty()) return std::nullopt;
  enterCommittedTags();
  return find(Key::Tag, tag);
}

std::optional<AreaRecord> AreaStore::findByName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const auto recordNo = find(Key::Name, name);
  if (!recordNo) return std::nullopt;
  return load(*recordNo);
}

std::optional<AreaRecord> AreaStore::findByTag(std::string_view tag) {
  const auto recordNo = recordNoOfTag(tag);
  if (!recordNo) return std::nullopt;
  return load(*recordNo);
}

// Where a stretch of visits that writes every record of it anew at the end of
// the file begins, or 0 when the visits are too few for that. Most records of
// the stretch visited: records that grow then leave no dead cells among the
// live ones for later walks to read past. The records since the last such
// stretch go too when they are fewer than this stretch, so that stretches that
// follow each other leave no gaps.
std::int32_t AreaStore::movingStretchFrom(std::span<const std::int32_t> recordNos) {
  const std::int32_t first = recordNos.front();
  const std::int32_t last = recordNos.back();
  if (first < 1 || last >= nextRecordNo_ || recordNos.size() * 2 < static_cast<std::size_t>(last - first) + 1) {
    return 0;
  }
  std::int32_t from = first;
  if (movedThrough_ < first && first - movedThrough_ <= last - first + 1) from = movedThrough_ + 1;
  movedThrough_ = last;
  return from;
}

// Moves every record from `from` to the last one numbered to the end of the
// file, in order: a record not numbered as it is, a numbered one through
// `moveVisited(n, first, end)`, its mentions being recordNos[first, end).
void AreaStore::moveStretch(std::int32_t from, std::span<const std::int32_t> recordNos,
                            const std::function<void(std::int32_t, std::size_t, std::size_t)>& moveVisited) {
  std::size_t first = 0;
  for (std::int32_t n = from; n <= recordNos.back(); ++n) {
    if (recordNos[first] != n) {
      moveCellToEnd(n);
      continue;
    }
    std::size_t end = first;
    while (end < recordNos.size() && recordNos[end] == n) ++end;
    moveVisited(n, first, end);
    first = end;
  }
}

void AreaStore::forEachOf(std::span<const std::int32_t> recordNos,
                          const std::function<void(AreaRecord&, std::size_t)>& visit) {
  if (recordNos.empty()) return;
  AreaRecord record;
  if (const std::int32_t from = movingStretchFrom(recordNos)) {
    moveStretch(from, recordNos, [&](std::int32_t n, std::size_t first, std::size_t end) {
      decodeInto(n, record, StoredTexts::All, true);
      for (std::size_t i = first; i < end; ++i) visit(record, i);
      writeBack(record, true);
    });
    return;
  }
  // A window is worth its read when a fair share of the records it may hold
  // will be visited.
  constexpr std::int32_t kRecordsPerWindow = 512;
  constexpr std::size_t kWorthAWindow = 16;
  for (std::size_t i = 0; i < recordNos.size(); ++i) {
    const std::int32_t n = recordNos[i];
    if (i == 0 || n != recordNos[i - 1]) {
      if (i > 0) writeBack(record);
      const auto windowEnd = std::lower_bound(recordNos.begin() + static_cast<std::ptrdiff_t>(i), recordNos.end(),
                                              n + kRecordsPerWindow);
      decodeInto(n, record, StoredTexts::All,
                 static_cast<std::size_t>(windowEnd - recordNos.begin()) - i >= kWorthAWindow);
    }
    visit(record, i);
  }
  writeBack(record);
}

void AreaStore::describeEach(std::span<const std::int32_t> recordNos, std::span<const std::string_view> descriptions,
                             std::int16_t priority) {
  if (recordNos.empty()) return;
  const std::int32_t from = movingStretchFrom(recordNos);
  if (from == 0) {
    forEachOf(recordNos, [&](AreaRecord& area, std::size_t i) { area.setDescription(descriptions[i], priority); });
    return;
  }
  // Every record of the stretch moves: the description goes straight into the
  // stored form on its way, without decoding the rest of the record.
  moveStretch(from, recordNos, [&](std::int32_t n, std::size_t first, std::size_t end) {
    const std::string_view form = storedForm(n, true);
    AreaRecord::StoredDescription where;
    if (!AreaRecord::locateStoredDescription(form, where)) damaged(n);
    std::string_view text = where.text;
    std::int16_t current = where.priority;
    bool changed = false;
    for (std::size_t i = first; i < end; ++i) {
      if (priority >= current && !descriptions[i].empty()) {
        text = descriptions[i];
        current = priority;
        changed = true;
      }
    }
    if (!changed) {
      moveCellToEnd(n);
      return;
    }
    form_.assign(form.substr(0, where.textAt));
    ByteWriter::appending(form_, storedStringSize(text)).text(text);
    const std::size_t priorityAt = form_.size() + (where.priorityAt - where.textEnd);
    form_.append(form.substr(where.textEnd, where.formSize - where.textEnd));
    ByteWriter(form_.data() + priorityAt).i16(current);
    moveFormToEnd(n, form_);
  });
}

// Moved cells leave dead bytes behind, which walks read past. A walk that had
// to read a quarter more than the live bytes makes the next one copy each cell
// it visits to the end of the file, in record order: the walks after that read
// live cells only, in order.
bool AreaStore::walkMovesCells() {
  walkStartBytesRead_ = bytesRead_;
  return moveCellsNextWalk_;
}

void AreaStore::walkEnded(bool movedCells) {
  const std::uint64_t read = bytesRead_ - walkStartBytesRead_;
  moveCellsNextWalk_ = !movedCells && read > liveBytes_ + liveBytes_ / 4;
}

void AreaStore::forEachReading(std::uint16_t texts, const std::function<void(const AreaRecord&)>& visit) {
  const bool moveCells = walkMovesCells();
  AreaRecord record;
  for (std::int32_t n = 1; n < nextRecordNo_; ++n) {
    if (moveCells) moveCellToEnd(n);
    decodeInto(n, record, texts, true);
    visit(record);
  }
  walkEnded(moveCells);
}

void AreaStore::forEach(const std::function<void(AreaRecord&)>& visit) {
  const bool moveCells = walkMovesCells();
  AreaRecord record;
  for (std::int32_t n = 1; n < nextRecordNo_; ++n) {
    if (moveCells) moveCellToEnd(n);
    decodeInto(n, record, StoredTexts::All, true);
    visit(record);
    writeBack(record);
  }
  walkEnded(moveCells);
}

}  // namespace varno
