#include "areas/area_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/run_error.h"

namespace varno {

namespace {

// Walks and commits move through the data file this many slots at a time.
constexpr std::int32_t kWindowSlots = 512;
constexpr std::uint64_t kSlot = AreaStore::kSlotSize;

std::uint64_t slotOffset(std::int32_t recordNo) { return static_cast<std::uint64_t>(recordNo) * kSlot; }
std::uint64_t roundUpToSlot(std::uint64_t size) { return (size + kSlot - 1) / kSlot * kSlot; }

// The scratch files are the run's only copy of its areas: without them every
// output would be wrong, so a failure ends the run before anything is written.
[[noreturn]] void scratchFailure(const std::string& file, const std::string& reason) {
  throw RunError(1, "ERROR: scratch file " + file + ": " + reason + "\n", MessageStream::Err);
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
  dataEnd_ = 0;
  emptyNameEntered_ = emptyTagEntered_ = false;
  tagsEnteredBefore_ = 1;
  overflowOf_.clear();
  overflowAt_.clear();
  window_ = Window{};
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
  window_ = Window{};
  lock_.release();
}

void AreaStore::commit(AreaRecord& record) {
  record.recordNo_ = nextRecordNo_++;
  record.unchangedSinceLoad_ = false;
  record.nameChanged_ = record.tagChanged_ = true;
  freeSlotPage(record.recordNo_);
  // New slots are written through the window too: a commit costs no system call.
  const auto held = static_cast<std::int32_t>(window_.bytes.size() / kSlot);
  if (record.recordNo_ < window_.first || record.recordNo_ >= window_.first + held) {
    moveWindow(record.recordNo_, false);
  }
  window_.end = std::max(window_.end, record.recordNo_ + 1);
  writeBack(record);
}

void AreaStore::release(AreaRecord record) { writeBack(record); }

void AreaStore::writeBack(AreaRecord& record) {
  if (!record.unchangedSinceLoad_) {
    const std::int32_t n = record.recordNo_;
    const std::size_t size = record.storedSize();
    if (size <= kSlot && n >= window_.first && n < window_.end) {
      // The common case: encoded straight into its slot in the window.
      record.writeSlot(window_.bytes.data() + slotOffset(n - window_.first));
      window_.dirty = true;
      dataEnd_ = std::max(dataEnd_, slotOffset(n) + size);
      writeOverflow(n, {});
    } else {
      form_.clear();
      record.writeSlot(form_);
      const std::size_t head = std::min<std::size_t>(size, kSlot);
      writeHead(n, std::string_view(form_).substr(0, head));
      dataEnd_ = std::max(dataEnd_, slotOffset(n) + head);
      writeOverflow(n, std::string_view(form_).substr(head));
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
    names_->insertAbsent(name, recordNo);
  } else {
    names_->insertIfAbsent(name, recordNo);
  }
  knownAbsentName_.clear();
  checkIndex(Key::Name);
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
    if (n < window_.first || n >= window_.end) moveWindow(n, true);
    // Read in place from the slot; a tag beyond it (after a long node list)
    // takes a whole decode.
    std::string_view tag;
    if (!AreaRecord::peekStoredTag(std::string_view(window_.bytes).substr(slotOffset(n - window_.first), kSlot), tag)) {
      decodeInto(n, record, StoredTexts::Tag);
      tag = record.tag_;
    }
    visit(n, tag);
  }
}

void AreaStore::checkIndex(Key key) {
  const std::string& error = indexOf(key).error();
  if (!error.empty()) scratchFailure(key == Key::Name ? kNameIndexFile : kTagIndexFile, error);
}

void AreaStore::writeHead(std::int32_t recordNo, std::string_view head) {
  if (recordNo >= window_.first && recordNo < window_.end) {
    std::memcpy(window_.bytes.data() + slotOffset(recordNo - window_.first), head.data(), head.size());
    window_.dirty = true;
  } else if (!data_.writeAt(slotOffset(recordNo), head.data(), head.size())) {
    scratchFailure(kDataFile, std::strerror(errno));
  }
}

// Writes the window's committed slots out (the slots after the last record may
// hold overflow areas, which the window must not overwrite).
void AreaStore::flushWindow() {
  if (!window_.dirty) return;
  const std::int32_t end = std::min(window_.end, nextRecordNo_);
  if (end > window_.first &&
      !data_.writeAt(slotOffset(window_.first), window_.bytes.data(), slotOffset(end - window_.first))) {
    scratchFailure(kDataFile, std::strerror(errno));
  }
  window_.dirty = false;
}

// The window at `first`: read from the file for a walk, or empty for new slots.
void AreaStore::moveWindow(std::int32_t first, bool read) {
  flushWindow();
  window_.first = first;
  window_.bytes.assign(slotOffset(kWindowSlots), '\0');
  if (!read) {
    window_.end = first;
    return;
  }
  window_.end = std::min(first + kWindowSlots, nextRecordNo_);
  if (data_.readAt(slotOffset(first), window_.bytes.data(), slotOffset(window_.end - first)) < 0) {
    scratchFailure(kDataFile, std::strerror(errno));
  }
}

// Overflow areas lie beyond the last slot in use and beyond everything written.
std::uint64_t AreaStore::allocate(std::uint64_t size) {
  const std::uint64_t start = roundUpToSlot(std::max(dataEnd_, slotOffset(nextRecordNo_)));
  dataEnd_ = start + roundUpToSlot(size);
  return start;
}

void AreaStore::writeOverflow(std::int32_t recordNo, std::string_view rest) {
  auto found = overflowOf_.find(recordNo);
  if (rest.empty()) {
    if (found != overflowOf_.end()) {
      overflowAt_.erase(found->second.offset);
      overflowOf_.erase(found);
    }
    return;
  }
  if (found == overflowOf_.end() || found->second.capacity < rest.size()) {
    if (found != overflowOf_.end()) overflowAt_.erase(found->second.offset);
    Overflow fresh;
    fresh.capacity = roundUpToSlot(rest.size());
    fresh.offset = allocate(fresh.capacity);
    found = overflowOf_.insert_or_assign(recordNo, fresh).first;
    overflowAt_[fresh.offset] = recordNo;
  }
  found->second.size = rest.size();
  if (!data_.writeAt(found->second.offset, rest.data(), rest.size())) {
    scratchFailure(kDataFile, std::strerror(errno));
  }
}

// A new slot may lie where an overflow area was put while the slot was still
// beyond the last record: move that overflow area out of the way first.
void AreaStore::freeSlotPage(std::int32_t recordNo) {
  const auto at = overflowAt_.find(slotOffset(recordNo));
  if (at != overflowAt_.end()) moveOverflow(at->second);
}

void AreaStore::moveOverflow(std::int32_t owner) {
  Overflow& overflow = overflowOf_.at(owner);
  std::string content(overflow.size, '\0');
  if (data_.readAt(overflow.offset, content.data(), content.size()) != static_cast<std::int64_t>(content.size())) {
    scratchFailure(kDataFile, "cannot read an overflow area");
  }
  overflowAt_.erase(overflow.offset);
  overflow.offset = allocate(overflow.capacity);
  overflowAt_[overflow.offset] = owner;
  if (!data_.writeAt(overflow.offset, content.data(), content.size())) {
    scratchFailure(kDataFile, std::strerror(errno));
  }
}

// Fills the record from its slot (in the window, or read on its own) and its
// overflow area, if it has one.
void AreaStore::decodeInto(std::int32_t recordNo, AreaRecord& record, std::uint16_t texts) {
  std::string_view slot;
  if (recordNo >= window_.first && recordNo < window_.end) {
    slot = std::string_view(window_.bytes).substr(slotOffset(recordNo - window_.first), kSlot);
  } else {
    slotBytes_.resize(kSlot);
    const std::int64_t got = data_.readAt(slotOffset(recordNo), slotBytes_.data(), kSlot);
    if (got < 0) scratchFailure(kDataFile, std::strerror(errno));
    slotBytes_.resize(static_cast<std::size_t>(got));
    slot = slotBytes_;
  }
  const auto overflow = overflowOf_.find(recordNo);
  if (overflow != overflowOf_.end()) {
    const std::size_t size = overflow->second.size;
    if (slot.data() != slotBytes_.data()) slotBytes_.assign(slot);
    slotBytes_.resize(kSlot + size);
    if (data_.readAt(overflow->second.offset, slotBytes_.data() + kSlot, size) != static_cast<std::int64_t>(size)) {
      scratchFailure(kDataFile, "cannot read an overflow area");
    }
    slot = slotBytes_;
  }
  if (!record.readSlot(slot, texts)) scratchFailure(kDataFile, "record " + std::to_string(recordNo) + " is damaged");
  record.recordNo_ = recordNo;
  record.unchangedSinceLoad_ = true;
  record.nameChanged_ = record.tagChanged_ = false;
}

// For a walk in record order: the window moves on to the record first when it
// is not in it.
void AreaStore::decodeWalking(std::int32_t recordNo, AreaRecord& record, std::uint16_t texts) {
  if (recordNo < window_.first || recordNo >= window_.end) moveWindow(recordNo, true);
  decodeInto(recordNo, record, texts);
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
  const bool exists = find(Key::Name, name).has_value();
  if (!exists) knownAbsentName_.assign(name);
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

void AreaStore::forEachOf(std::span<const std::int32_t> recordNos,
                          const std::function<void(AreaRecord&, std::size_t)>& visit) {
  // A window is worth its read when a fair share of its slots will be visited.
  constexpr std::size_t kWorthAWindow = kWindowSlots / 32;
  AreaRecord record;
  for (std::size_t i = 0; i < recordNos.size(); ++i) {
    const std::int32_t n = recordNos[i];
    if (i == 0 || n != recordNos[i - 1]) {
      if (i > 0) writeBack(record);
      if (n < window_.first || n >= window_.end) {
        const auto windowEnd = std::lower_bound(recordNos.begin() + static_cast<std::ptrdiff_t>(i), recordNos.end(),
                                                n + kWindowSlots);
        if (static_cast<std::size_t>(windowEnd - recordNos.begin()) - i >= kWorthAWindow) moveWindow(n, true);
      }
      decodeInto(n, record);
    }
    visit(record, i);
  }
  if (!recordNos.empty()) writeBack(record);
}

void AreaStore::forEachReading(std::uint16_t texts, const std::function<void(const AreaRecord&)>& visit) {
  AreaRecord record;
  for (std::int32_t n = 1; n < nextRecordNo_; ++n) {
    decodeWalking(n, record, texts);
    visit(record);
  }
}

void AreaStore::forEach(const std::function<void(AreaRecord&)>& visit) {
  AreaRecord record;
  for (std::int32_t n = 1; n < nextRecordNo_; ++n) {
    decodeWalking(n, record);
    visit(record);
    writeBack(record);
  }
}

}  // namespace varno
