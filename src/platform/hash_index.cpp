#include "platform/hash_index.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/byte_codec.h"

namespace varno {

namespace {

// A page: u16 entry count, u16 local depth, u16 bytes in use (header included),
// u16 unused; then the entries: u64 hash, i32 value, u32 key size, and the key
// itself or, for a key longer than kLongKey, the u32 number of its first page.
constexpr std::size_t kPageSize = 4096;
constexpr std::size_t kPageHeader = 8;
constexpr std::size_t kEntryHeader = 16;
constexpr std::size_t kLongKey = 256;
// Inserts wait in memory and go to their pages in batches: each page is read and
// written once per batch, and a page with room takes its new entries as they are.
constexpr std::size_t kPendingLimit = 8192;
// The directory doubles with the depth; past this, pages no longer split and
// what does not fit stays in memory (only keys whose hashes agree that far).
constexpr std::uint32_t kMaxGlobalDepth = 22;
constexpr std::uint64_t kFirstBloomCapacity = 4096;
constexpr std::uint64_t kBloomBitsPerEntry = 12;

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ULL;
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ULL;
  x ^= x >> 32;
  return x;
}

std::uint64_t hashOf(std::string_view key) {
  std::uint64_t h = mix(0x9e3779b97f4a7c15ULL ^ key.size());
  std::size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, key.data() + at, sizeof chunk);
    h = mix(h ^ chunk);
  }
  std::uint64_t tail = 0;
  for (std::size_t shift = 0; at < key.size(); ++at, shift += 8) {
    tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[at])) << shift;
  }
  return mix(h ^ tail ^ 0xa0761d6478bd642fULL);
}

std::uint64_t lowBits(std::uint64_t hash, std::uint32_t count) {
  return count >= 64 ? hash : hash & ((std::uint64_t{1} << count) - 1);
}

std::size_t entrySize(std::size_t keySize) { return kEntryHeader + (keySize > kLongKey ? 4 : keySize); }

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::uint64_t load64(const unsigned char* at) { return loadU32(at) | (std::uint64_t{loadU32(at + 4)} << 32); }

void store16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// A short key is written in the entry; a long one is named by its first page.
void appendEntry(std::string& out, std::uint64_t hash, std::int32_t value, std::uint32_t keySize,
                 std::string_view shortKey, std::uint32_t keyPage) {
  ByteWriter writer(out);
  writer.u32(static_cast<std::uint32_t>(hash));
  writer.u32(static_cast<std::uint32_t>(hash >> 32));
  writer.u32(static_cast<std::uint32_t>(value));
  writer.u32(keySize);
  if (keySize > kLongKey) {
    writer.u32(keyPage);
  } else {
    out.append(shortKey);
  }
}

}  // namespace

std::unique_ptr<HashIndex> HashIndex::create(const std::string& path, std::string& error) {
  std::unique_ptr<HashIndex> index(new HashIndex());
  Page empty;
  if (!index->file_.createNew(path) || !index->writePage(0, empty)) {
    error = std::strerror(errno);
    return nullptr;
  }
  index->pendingSlots_.assign(2 * kPendingLimit, 0);
  index->growBloom();
  return index;
}

void HashIndex::fail(const char* what) {
  if (error_.empty()) error_ = std::string(what) + ": " + std::strerror(errno ? errno : EIO);
}

std::uint32_t HashIndex::pageOf(std::uint64_t hash) const {
  return directory_[static_cast<std::size_t>(lowBits(hash, globalDepth_))];
}

bool HashIndex::readRawPage(std::uint32_t pageNo) {
  pageBytes_.resize(kPageSize);
  errno = 0;
  if (file_.readAt(std::uint64_t{pageNo} * kPageSize, pageBytes_.data(), kPageSize) !=
      static_cast<std::int64_t>(kPageSize)) {
    fail("cannot read");
    return false;
  }
  return true;
}

bool HashIndex::readPage(std::uint32_t pageNo, Page& page) {
  if (!readRawPage(pageNo)) return false;
  const unsigned char* raw = bytesOf(pageBytes_);
  page.localDepth = loadU16(raw + 2);
  page.entries.resize(loadU16(raw));
  std::size_t at = kPageHeader;
  for (Entry& entry : page.entries) {
    if (at + kEntryHeader > kPageSize) return fail("damaged page"), false;
    entry.hash = load64(raw + at);
    entry.value = static_cast<std::int32_t>(loadU32(raw + at + 8));
    entry.keySize = loadU32(raw + at + 12);
    at += kEntryHeader;
    entry.keyPage = 0;
    entry.key.clear();
    if (entry.keySize > kLongKey) {
      entry.keyPage = loadU32(raw + at);
    } else if (at + entry.keySize <= kPageSize) {
      entry.key.assign(pageBytes_, at, entry.keySize);
    } else {
      return fail("damaged page"), false;
    }
    at += entrySize(entry.keySize) - kEntryHeader;
  }
  return true;
}

// A long key goes to pages of its own, once.
bool HashIndex::storeLongKey(std::string_view key, std::uint32_t& keyPage) {
  keyPage = pageCount_;
  pageCount_ += static_cast<std::uint32_t>((key.size() + kPageSize - 1) / kPageSize);
  if (!file_.writeAt(std::uint64_t{keyPage} * kPageSize, key.data(), key.size())) return fail("cannot write"), false;
  return true;
}

bool HashIndex::writePage(std::uint32_t pageNo, Page& page) {
  std::string bytes(kPageHeader, '\0');
  for (Entry& entry : page.entries) {
    if (entry.keySize > kLongKey && entry.keyPage == 0 && !storeLongKey(entry.key, entry.keyPage)) return false;
    appendEntry(bytes, entry.hash, entry.value, entry.keySize, entry.key, entry.keyPage);
  }
  store16(bytes, 0, static_cast<std::uint16_t>(page.entries.size()));
  store16(bytes, 2, page.localDepth);
  store16(bytes, 4, static_cast<std::uint16_t>(bytes.size()));
  bytes.resize(kPageSize, '\0');
  if (!file_.writeAt(std::uint64_t{pageNo} * kPageSize, bytes.data(), bytes.size())) return fail("cannot write"), false;
  return true;
}

bool HashIndex::keyMatches(const Entry& entry, std::string_view key) {
  if (entry.keySize != key.size()) return false;
  if (entry.keySize <= kLongKey || !entry.key.empty()) return entry.key == key;
  std::string stored(entry.keySize, '\0');
  errno = 0;
  if (file_.readAt(std::uint64_t{entry.keyPage} * kPageSize, stored.data(), stored.size()) !=
      static_cast<std::int64_t>(stored.size())) {
    return fail("cannot read"), false;
  }
  return stored == key;
}

bool HashIndex::mayContain(std::uint64_t hash) const {
  const std::uint64_t bits = bloom_.size() * 64;
  const std::uint64_t step = (hash >> 32) | 1;
  for (std::uint64_t i = 0, probe = hash; i < 4; ++i, probe += step) {
    const std::uint64_t bit = probe % bits;
    if ((bloom_[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return false;
  }
  return true;
}

void HashIndex::addToBloom(std::uint64_t hash) {
  const std::uint64_t bits = bloom_.size() * 64;
  const std::uint64_t step = (hash >> 32) | 1;
  for (std::uint64_t i = 0, probe = hash; i < 4; ++i, probe += step) {
    const std::uint64_t bit = probe % bits;
    bloom_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
}

// A filter for twice the entries, rebuilt from all of them (the pages in the
// directory; long keys' own pages are not among them).
void HashIndex::growBloom() {
  bloomCapacity_ = bloomCapacity_ == 0 ? kFirstBloomCapacity : bloomCapacity_ * 2;
  bloom_.assign(bloomCapacity_ * kBloomBitsPerEntry / 64, 0);
  std::vector<std::uint32_t> pages(directory_);
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  for (const std::uint32_t pageNo : pages) {
    if (!readRawPage(pageNo)) return;
    const unsigned char* raw = bytesOf(pageBytes_);
    const std::size_t count = loadU16(raw);
    for (std::size_t i = 0, at = kPageHeader; i < count && at + kEntryHeader <= kPageSize; ++i) {
      addToBloom(load64(raw + at));
      at += entrySize(loadU32(raw + at + 12));
    }
  }
  for (const Entry& entry : overflow_) addToBloom(entry.hash);
  for (const Pending& entry : pending_) addToBloom(entry.hash);
}

std::string_view HashIndex::pendingKey(const Pending& pending) const {
  return std::string_view(pendingKeys_).substr(pending.keyAt, pending.keySize);
}

const HashIndex::Pending* HashIndex::findPending(std::uint64_t hash, std::string_view key) const {
  const std::size_t mask = pendingSlots_.size() - 1;
  for (std::size_t slot = hash & mask; pendingSlots_[slot] != 0; slot = (slot + 1) & mask) {
    const Pending& pending = pending_[pendingSlots_[slot] - 1];
    if (pending.hash == hash && pendingKey(pending) == key) return &pending;
  }
  return nullptr;
}

std::optional<std::int32_t> HashIndex::findOnDisk(std::uint64_t hash, std::string_view key) {
  if (!readRawPage(pageOf(hash))) return std::nullopt;
  return findInReadPage(hash, key);
}

// Looks through the bytes of the page just read, as they are (a lookup builds no
// entries), then through the entries that did not fit any page.
std::optional<std::int32_t> HashIndex::findInReadPage(std::uint64_t hash, std::string_view key) {
  const unsigned char* raw = bytesOf(pageBytes_);
  const std::size_t count = loadU16(raw);
  for (std::size_t i = 0, at = kPageHeader; i < count && at + kEntryHeader <= kPageSize; ++i) {
    Entry entry;
    entry.keySize = loadU32(raw + at + 12);
    const std::size_t keyAt = at + kEntryHeader;
    const bool candidate = load64(raw + at) == hash && entry.keySize == key.size();
    const auto value = static_cast<std::int32_t>(loadU32(raw + at + 8));
    at = keyAt + entrySize(entry.keySize) - kEntryHeader;
    if (!candidate || at > kPageSize) continue;
    if (entry.keySize <= kLongKey) {
      if (std::string_view(pageBytes_).substr(keyAt, entry.keySize) == key) return value;
      continue;
    }
    entry.keyPage = loadU32(raw + keyAt);
    if (keyMatches(entry, key)) return value;
  }
  if (overflowHashes_.count(hash) != 0) {
    for (const Entry& entry : overflow_) {
      if (entry.hash == hash && keyMatches(entry, key)) return entry.value;
    }
  }
  return std::nullopt;
}

std::optional<std::int32_t> HashIndex::find(std::string_view key) {
  const std::uint64_t hash = hashOf(key);
  if (!mayContain(hash)) return std::nullopt;
  if (const Pending* pending = findPending(hash, key)) return pending->value;
  return findOnDisk(hash, key);
}

void HashIndex::findEach(std::span<const std::string_view> keys, std::vector<std::optional<std::int32_t>>& values) {
  values.assign(keys.size(), std::nullopt);
  struct Lookup {
    std::uint32_t page;
    std::uint32_t key;
    std::uint64_t hash;
  };
  std::vector<Lookup> onDisk;
  for (std::uint32_t i = 0; i < keys.size(); ++i) {
    const std::uint64_t hash = hashOf(keys[i]);
    if (!mayContain(hash)) continue;
    if (const Pending* pending = findPending(hash, keys[i])) {
      values[i] = pending->value;
    } else {
      onDisk.push_back({pageOf(hash), i, hash});
    }
  }
  std::sort(onDisk.begin(), onDisk.end(), [](const Lookup& a, const Lookup& b) { return a.page < b.page; });
  for (std::size_t at = 0; at < onDisk.size();) {
    const std::uint32_t page = onDisk[at].page;
    if (!readRawPage(page)) return;
    for (; at < onDisk.size() && onDisk[at].page == page; ++at) {
      values[onDisk[at].key] = findInReadPage(onDisk[at].hash, keys[onDisk[at].key]);
    }
  }
}

bool HashIndex::insertIfAbsent(std::string_view key, std::int32_t value) {
  const std::uint64_t hash = hashOf(key);
  if (mayContain(hash) && (findPending(hash, key) || findOnDisk(hash, key))) return false;
  pending_.push_back({hash, value, static_cast<std::uint32_t>(pendingKeys_.size()),
                      static_cast<std::uint32_t>(key.size())});
  pendingKeys_.append(key);
  const std::size_t mask = pendingSlots_.size() - 1;
  std::size_t slot = hash & mask;
  while (pendingSlots_[slot] != 0) slot = (slot + 1) & mask;
  pendingSlots_[slot] = static_cast<std::uint32_t>(pending_.size());
  if (++entryCount_ > bloomCapacity_) {
    growBloom();
  } else {
    addToBloom(hash);
  }
  if (pending_.size() >= kPendingLimit) flushPending();
  return true;
}

// Takes the waiting entries to their pages, each page read and written once. A
// split only redirects the directory slots of the page split, so the pages
// found before the first split still hold for the pages not yet placed.
void HashIndex::flushPending() {
  std::vector<std::uint32_t> order;
  std::vector<std::uint32_t> pageOfPending(pending_.size());
  for (std::uint32_t i = 0; i < pending_.size(); ++i) {
    if (overflowHashes_.count(pending_[i].hash) != 0) {
      Entry entry;
      entry.hash = pending_[i].hash;
      entry.value = pending_[i].value;
      entry.keySize = pending_[i].keySize;
      entry.key.assign(pendingKey(pending_[i]));
      overflow_.push_back(std::move(entry));  // after the older entries of its hash
      continue;
    }
    pageOfPending[i] = pageOf(pending_[i].hash);
    order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return pageOfPending[a] < pageOfPending[b]; });
  std::vector<std::uint32_t> added;
  for (std::size_t at = 0; at < order.size() && error_.empty();) {
    const std::uint32_t pageNo = pageOfPending[order[at]];
    added.clear();
    for (; at < order.size() && pageOfPending[order[at]] == pageNo; ++at) added.push_back(order[at]);
    appendOrPlace(pageNo, added);
  }
  pending_.clear();
  pendingKeys_.clear();
  std::fill(pendingSlots_.begin(), pendingSlots_.end(), 0);
}

// Appends the entries to the page when they fit, else rebuilds it with them.
void HashIndex::appendOrPlace(std::uint32_t pageNo, const std::vector<std::uint32_t>& added) {
  if (!readRawPage(pageNo)) return;
  const unsigned char* raw = bytesOf(pageBytes_);
  std::size_t used = loadU16(raw + 4);
  std::size_t needed = 0;
  for (const std::uint32_t i : added) needed += entrySize(pending_[i].keySize);
  if (used + needed <= kPageSize) {
    std::string& bytes = pageBytes_;
    bytes.resize(used);
    for (const std::uint32_t i : added) {
      const Pending& pending = pending_[i];
      std::uint32_t keyPage = 0;
      if (pending.keySize > kLongKey && !storeLongKey(pendingKey(pending), keyPage)) return;
      appendEntry(bytes, pending.hash, pending.value, pending.keySize, pendingKey(pending), keyPage);
    }
    used = bytes.size();
    store16(bytes, 0, static_cast<std::uint16_t>(loadU16(bytesOf(bytes)) + added.size()));
    store16(bytes, 4, static_cast<std::uint16_t>(used));
    bytes.resize(kPageSize, '\0');
    if (!file_.writeAt(std::uint64_t{pageNo} * kPageSize, bytes.data(), bytes.size())) fail("cannot write");
    return;
  }
  Page page;
  if (!readPage(pageNo, page)) return;
  for (const std::uint32_t i : added) {
    Entry entry;
    entry.hash = pending_[i].hash;
    entry.value = pending_[i].value;
    entry.keySize = pending_[i].keySize;
    entry.key.assign(pendingKey(pending_[i]));
    page.entries.push_back(std::move(entry));
  }
  place(pageNo, std::move(page));
}

// Writes the page, splitting it (and the directory with it) while it is too full.
void HashIndex::place(std::uint32_t pageNo, Page page) {
  std::size_t used = kPageHeader;
  std::size_t fitting = 0;
  for (const Entry& entry : page.entries) {
    used += entrySize(entry.keySize);
    if (used <= kPageSize) ++fitting;
  }
  if (fitting == page.entries.size()) {
    writePage(pageNo, page);
    return;
  }
  const std::uint32_t depth = page.localDepth;
  bool allEqual = true;
  for (const Entry& entry : page.entries) allEqual = allEqual && entry.hash == page.entries.front().hash;
  if (allEqual || depth >= kMaxGlobalDepth) {
    for (auto at = page.entries.begin() + static_cast<std::ptrdiff_t>(fitting); at != page.entries.end(); ++at) {
      overflowHashes_.insert(at->hash);
      overflow_.push_back(std::move(*at));
    }
    page.entries.resize(fitting);
    writePage(pageNo, page);
    return;
  }
  if (depth == globalDepth_) {
    directory_.insert(directory_.end(), directory_.begin(), directory_.end());
    ++globalDepth_;
  }
  const std::uint64_t pattern = lowBits(page.entries.front().hash, depth) | (std::uint64_t{1} << depth);
  const std::uint32_t sibling = pageCount_++;
  for (std::size_t slot = 0; slot < directory_.size(); ++slot) {
    if (lowBits(slot, depth + 1) == pattern) directory_[slot] = sibling;
  }
  Page low;
  Page high;
  low.localDepth = high.localDepth = static_cast<std::uint16_t>(depth + 1);
  for (Entry& entry : page.entries) ((entry.hash >> depth) & 1 ? high : low).entries.push_back(std::move(entry));
  place(pageNo, std::move(low));
  place(sibling, std::move(high));
}

void HashIndex::remove() { file_.remove(); }

}  // namespace varno
