#include "areas/area_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/run_error.h"

namespace varno {

namespace {

// Walks read this many slots at once: one read per slot is several times slower.
constexpr std::int32_t kWalkChunkSlots = 256;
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
  names_ = DiskIndex::create(folder + "/" + kNameIndexFile, error);
  if (!names_) scratchFailure(kNameIndexFile, error);
  tags_ = DiskIndex::create(folder + "/" + kTagIndexFile, error);
  if (!tags_) scratchFailure(kTagIndexFile, error);
  if (!data_.createNew(folder + "/" + kDataFile)) scratchFailure(kDataFile, std::strerror(errno));
  nextRecordNo_ = 1;
  dataEnd_ = 0;
  overflowOf_.clear();
  overflowAt_.clear();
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
  lock_.release();
}

void AreaStore::commit(AreaRecord record) {
  record.recordNo_ = nextRecordNo_++;
  record.unchangedSinceLoad_ = false;
  freeSlotPage(record.recordNo_);
  release(std::move(record));
}

void AreaStore::release(AreaRecord record) { writeBack(record); }

void AreaStore::writeBack(AreaRecord& record) {
  if (record.unchangedSinceLoad_) return;  // nothing to write; its keys were entered before
  std::string form;
  form.reserve(record.storedSize());
  record.writeSlot(form);

  const std::int32_t n = record.recordNo_;
  const std::size_t head = std::min<std::size_t>(form.size(), kSlot);
  if (!data_.writeAt(slotOffset(n), form.data(), head)) scratchFailure(kDataFile, std::strerror(errno));
  dataEnd_ = std::max(dataEnd_, slotOffset(n) + head);
  writeOverflow(n, std::string_view(form).substr(head));
  for (WalkWindow* walk : walks_) {
    if (n > walk->current && n < walk->end) walk->end = n;
  }

  // A discarded, never committed area (number 0) must not capture its keys:
  // later lookups expect the committed area of a tag.
  if (n == 0) return;
  names_->insertIfAbsent(record.name_, n);
  tags_->insertIfAbsent(record.tag_, n);
  checkIndex(*names_, kNameIndexFile);
  checkIndex(*tags_, kTagIndexFile);
}

void AreaStore::checkIndex(const DiskIndex& index, const char* file) {
  if (!index.error().empty()) scratchFailure(file, index.error());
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

AreaRecord AreaStore::decode(std::int32_t recordNo, std::string_view head) {
  std::string joined;
  const auto overflow = overflowOf_.find(recordNo);
  if (overflow != overflowOf_.end()) {
    const std::size_t size = overflow->second.size;
    joined.assign(head.substr(0, kSlot));
    joined.resize(kSlot + size);
    if (data_.readAt(overflow->second.offset, joined.data() + kSlot, size) != static_cast<std::int64_t>(size)) {
      scratchFailure(kDataFile, "cannot read an overflow area");
    }
    head = joined;
  }
  AreaRecord record;
  if (!record.readSlot(head)) scratchFailure(kDataFile, "record " + std::to_string(recordNo) + " is damaged");
  record.recordNo_ = recordNo;
  record.unchangedSinceLoad_ = true;
  return record;
}

AreaRecord AreaStore::load(std::int32_t recordNo) {
  std::string head(kSlot, '\0');
  const std::int64_t got = data_.readAt(slotOffset(recordNo), head.data(), head.size());
  if (got < 0) scratchFailure(kDataFile, std::strerror(errno));
  head.resize(static_cast<std::size_t>(got));
  return decode(recordNo, head);
}

bool AreaStore::nameExists(std::string_view name) {
  const bool exists = names_->find(name).has_value();
  checkIndex(*names_, kNameIndexFile);
  return exists;
}

std::optional<AreaRecord> AreaStore::findIn(DiskIndex& index, std::string_view key) {
  if (key.empty()) return std::nullopt;
  const auto recordNo = index.find(key);
  checkIndex(index, &index == names_.get() ? kNameIndexFile : kTagIndexFile);
  if (!recordNo) return std::nullopt;
  return load(*recordNo);
}

std::optional<AreaRecord> AreaStore::findByName(std::string_view name) { return findIn(*names_, name); }

std::optional<AreaRecord> AreaStore::findByTag(std::string_view tag) { return findIn(*tags_, tag); }

void AreaStore::forEach(const std::function<void(AreaRecord&)>& visit) {
  WalkWindow window;
  walks_.push_back(&window);
  std::string chunk;
  std::int32_t chunkFirst = 0;
  for (std::int32_t n = 1; n < nextRecordNo_; ++n) {
    if (n >= window.end) {
      const std::int32_t count = std::min(kWalkChunkSlots, nextRecordNo_ - n);
      chunk.resize(static_cast<std::size_t>(count) * kSlot);
      const std::int64_t got = data_.readAt(slotOffset(n), chunk.data(), chunk.size());
      if (got < 0) scratchFailure(kDataFile, std::strerror(errno));
      chunk.resize(static_cast<std::size_t>(got));
      chunkFirst = n;
      window.end = n + count;
    }
    window.current = n;
    const std::size_t at = static_cast<std::size_t>(n - chunkFirst) * kSlot;
    const std::string_view head = at < chunk.size() ? std::string_view(chunk).substr(at, kSlot) : std::string_view{};
    AreaRecord record = decode(n, head);
    visit(record);
    release(std::move(record));
  }
  walks_.pop_back();
}

}  // namespace varno
