#include "platform/hash_index.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/byte_codec.h"

namespace varno {

namespace {

// An entry: u64 hash, i32 value, u32 key size, the key. Entries never span two
// blocks; a block closes once it holds kBlockTarget bytes or more.
constexpr std::size_t kEntryHeader = 16;
constexpr std::size_t kBlockTarget = 1024;
// Inserts wait in memory and go to the file as one sorted run per batch.
constexpr std::size_t kPendingLimit = 4096;
// More runs than this are merged into one. A lookup reads only from the runs
// whose filters may hold its key, so runs can pile up a while before the
// rewriting that a merge costs is worth it.
constexpr std::size_t kMaxRuns = 32;
constexpr std::uint64_t kBloomBitsPerEntry = 12;
// Runs are written, merged and read through in chunks of about this size.
constexpr std::size_t kIoChunk = 16 * 1024;

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ULL;
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ULL;
  x ^= x >> 32;
  return x;
}

// Filters are blocked: the four bits of a key lie in one block of 512 bits (a
// cache line), found by the hash's high bits. A power of two of blocks needs no
// division.
constexpr std::uint64_t kBlockWords = 8;

std::uint64_t bloomWords(std::uint64_t entries) {
  std::uint64_t words = kBlockWords;
  while (words * 64 < entries * kBloomBitsPerEntry) words *= 2;
  return words;
}

bool inBloom(const std::vector<std::uint64_t>& bloom, std::uint64_t hash) {
  const std::uint64_t* block = bloom.data() + ((hash >> 40) & (bloom.size() / kBlockWords - 1)) * kBlockWords;
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t bit = (hash >> (9 * i)) & 511;
    if ((block[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return false;
  }
  return true;
}

std::uint64_t load64(const unsigned char* at) { return loadU32(at) | (std::uint64_t{loadU32(at + 4)} << 32); }

// One entry of a block being read: where it is and what it holds.
struct EntryView {
  std::uint64_t hash = 0;
  std::int32_t value = 0;
  std::string_view key;
};

// Reads the entry at `at` in `bytes`; false when none fits there.
bool readEntry(std::string_view bytes, std::size_t& at, EntryView& entry) {
  if (at > bytes.size() || bytes.size() - at < kEntryHeader) return false;
  const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  const std::uint32_t keySize = loadU32(raw + 12);
  if (bytes.size() - at - kEntryHeader < keySize) return false;
  entry.hash = load64(raw);
  entry.value = static_cast<std::int32_t>(loadU32(raw + 8));
  entry.key = bytes.substr(at + kEntryHeader, keySize);
  at += kEntryHeader + keySize;
  return true;
}

void setBloom(std::vector<std::uint64_t>& bloom, std::uint64_t hash) {
  std::uint64_t* block = bloom.data() + ((hash >> 40) & (bloom.size() / kBlockWords - 1)) * kBlockWords;
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t bit = (hash >> (9 * i)) & 511;
    block[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
}

}  // namespace

std::uint64_t hashKey(std::string_view key) {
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

bool HashIndex::mayContain(std::uint64_t hash) const { return inBloom(bloom_, hash); }

// Writes a run at the end of the file from entries given in hash order, and
// notes each block's first hash and the run's filter as it goes.
class HashIndex::RunWriter {
 public:
  RunWriter(HashIndex& index, std::uint64_t entries) : index_(index), position_(index.fileEnd_) {
    run_.entries = entries;
    run_.bloom.assign(bloomWords(entries), 0);
  }

  void add(std::uint64_t hash, std::int32_t value, std::string_view key) {
    setBloom(run_.bloom, hash);
    if (blockSize_ == 0) run_.blocks.push_back({hash, position_ + buffer_.size(), 0});
    ByteWriter writer = ByteWriter::appending(buffer_, kEntryHeader + key.size());
    writer.u32(static_cast<std::uint32_t>(hash));
    writer.u32(static_cast<std::uint32_t>(hash >> 32));
    writer.u32(static_cast<std::uint32_t>(value));
    writer.u32(static_cast<std::uint32_t>(key.size()));
    writer.raw(key);
    blockSize_ += kEntryHeader + key.size();
    if (blockSize_ >= kBlockTarget) closeBlock();
    if (buffer_.size() >= kIoChunk) write();
  }

  Run finish() {
    closeBlock();
    write();
    index_.fileEnd_ = position_;
    return std::move(run_);
  }

 private:
  void closeBlock() {
    if (blockSize_ == 0) return;
    run_.blocks.back().size = static_cast<std::uint32_t>(blockSize_);
    blockSize_ = 0;
  }
  void write() {
    if (!buffer_.empty() && !index_.file_.writeAt(position_, buffer_.data(), buffer_.size())) {
      index_.fail("cannot write");
    }
    position_ += buffer_.size();
    buffer_.clear();
  }

  HashIndex& index_;
  std::uint64_t position_;
  Run run_;
  std::string buffer_;
  std::size_t blockSize_ = 0;
};

// Reads a run's entries in order, whole blocks a chunk at a time.
class HashIndex::RunReader {
 public:
  RunReader(HashIndex& index, const Run& run) : index_(index), run_(run) {}

  bool next(EntryView& entry) {
    while (!readEntry(chunk_, at_, entry)) {
      if (nextBlock_ >= run_.blocks.size()) return false;
      std::size_t last = nextBlock_;
      std::uint64_t size = run_.blocks[last].size;
      while (last + 1 < run_.blocks.size() && size + run_.blocks[last + 1].size <= kIoChunk) {
        size += run_.blocks[++last].size;
      }
      chunk_.resize(static_cast<std::size_t>(size));
      if (index_.file_.readAt(run_.blocks[nextBlock_].offset, chunk_.data(), chunk_.size()) !=
          static_cast<std::int64_t>(chunk_.size())) {
        index_.fail("cannot read");
        return false;
      }
      nextBlock_ = last + 1;
      at_ = 0;
    }
    return true;
  }

 private:
  HashIndex& index_;
  const Run& run_;
  std::size_t nextBlock_ = 0;
  std::string chunk_;
  std::size_t at_ = 0;
};

// A filter for twice the keys, from the hashes of all of them.
void HashIndex::growBloom() {
  bloomCapacity_ = bloomCapacity_ == 0 ? 4096 : bloomCapacity_ * 2;
  bloom_.assign(bloomWords(bloomCapacity_), 0);
  for (const Run& run : runs_) {
    RunReader reader(*this, run);
    EntryView entry;
    while (reader.next(entry)) setBloom(bloom_, entry.hash);
  }
  for (const Pending& pending : pending_) setBloom(bloom_, pending.hash);
}

std::unique_ptr<HashIndex> HashIndex::create(const std::string& path, std::string& error) {
  std::unique_ptr<HashIndex> index(new HashIndex());
  if (!index->file_.createNew(path)) {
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

std::optional<std::int32_t> HashIndex::findInBlock(std::string_view block, std::uint64_t hash,
                                                   std::string_view key) const {
  EntryView entry;
  for (std::size_t at = 0; readEntry(block, at, entry);) {
    if (entry.hash == hash && entry.key == key) return entry.value;
    if (entry.hash > hash) break;
  }
  return std::nullopt;
}

// Reads blocks first..last of the run (consecutive in the file) into blockBytes_.
bool HashIndex::readBlocks(const Run& run, std::size_t first, std::size_t last) {
  const std::uint64_t begin = run.blocks[first].offset;
  const std::uint64_t end = run.blocks[last].offset + run.blocks[last].size;
  blockBytes_.resize(static_cast<std::size_t>(end - begin));
  errno = 0;
  if (file_.readAt(begin, blockBytes_.data(), blockBytes_.size()) != static_cast<std::int64_t>(blockBytes_.size())) {
    fail("cannot read");
    return false;
  }
  return true;
}

std::optional<std::int32_t> HashIndex::findInRuns(std::uint64_t hash, std::string_view key) {
  if (!mayContain(hash)) return std::nullopt;
  for (const Run& run : runs_) {
    // A key is in one run only: the other runs' filters mostly say so.
    if (!inBloom(run.bloom, hash)) continue;
    const auto after = std::upper_bound(run.blocks.begin(), run.blocks.end(), hash,
                                        [](std::uint64_t h, const Block& block) { return h < block.firstHash; });
    if (after == run.blocks.begin()) continue;
    // Entries of one hash may begin in an earlier block than the one it starts.
    auto first = after - 1;
    while (first != run.blocks.begin() && first->firstHash == hash) --first;
    const auto firstIndex = static_cast<std::size_t>(first - run.blocks.begin());
    const auto lastIndex = static_cast<std::size_t>(after - run.blocks.begin()) - 1;
    if (!readBlocks(run, firstIndex, lastIndex)) return std::nullopt;
    if (const auto value = findInBlock(blockBytes_, hash, key)) return value;
  }
  return std::nullopt;
}

std::optional<std::int32_t> HashIndex::find(std::string_view key, std::uint64_t hash) {
  if (const Pending* pending = findPending(hash, key)) return pending->value;
  return findInRuns(hash, key);
}

bool HashIndex::insertIfAbsent(std::string_view key, std::int32_t value) {
  const std::uint64_t hash = hashKey(key);
  if (findPending(hash, key) || findInRuns(hash, key)) return false;
  insertAbsent(key, value, hash);
  return true;
}

void HashIndex::insertAbsent(std::string_view key, std::int32_t value, std::uint64_t hash) {
  pending_.push_back({hash, value, static_cast<std::uint32_t>(pendingKeys_.size()),
                      static_cast<std::uint32_t>(key.size())});
  pendingKeys_.append(key);
  const std::size_t mask = pendingSlots_.size() - 1;
  std::size_t slot = hash & mask;
  while (pendingSlots_[slot] != 0) slot = (slot + 1) & mask;
  pendingSlots_[slot] = static_cast<std::uint32_t>(pending_.size());
  if (++entries_ > bloomCapacity_) {
    growBloom();
  } else {
    setBloom(bloom_, hash);
  }
  if (pending_.size() >= kPendingLimit) flushPending();
}

void HashIndex::flushPending() {
  // By hash, and in the order of insertion among equal hashes. The hashes are
  // uniform: dealt out by their top bits, in insertion order, they leave buckets
  // of about one entry, which an insertion sort finishes (never moving an entry
  // past its bucket, nor past an equal hash).
  constexpr int kBucketBits = 12;
  const auto bucketOf = [](std::uint64_t hash) { return static_cast<std::size_t>(hash >> (64 - kBucketBits)); };
  std::vector<std::uint32_t> next(std::size_t{1} << kBucketBits, 0);
  for (const Pending& pending : pending_) ++next[bucketOf(pending.hash)];
  std::uint32_t start = 0;
  for (std::uint32_t& bucket : next) start += std::exchange(bucket, start);
  std::vector<std::uint32_t> order(pending_.size());
  for (std::uint32_t i = 0; i < pending_.size(); ++i) order[next[bucketOf(pending_[i].hash)]++] = i;
  for (std::size_t j = 1; j < order.size(); ++j) {
    const std::uint32_t entry = order[j];
    std::size_t k = j;
    for (; k > 0 && pending_[order[k - 1]].hash > pending_[entry].hash; --k) order[k] = order[k - 1];
    order[k] = entry;
  }
  RunWriter writer(*this, order.size());
  for (const std::uint32_t i : order) writer.add(pending_[i].hash, pending_[i].value, pendingKey(pending_[i]));
  runs_.push_back(writer.finish());
  pending_.clear();
  pendingKeys_.clear();
  std::fill(pendingSlots_.begin(), pendingSlots_.end(), 0);
  if (runs_.size() > kMaxRuns) mergeRuns();
}

// Merges every run into one, in hash order (older runs first among equal hashes).
void HashIndex::mergeRuns() {
  std::uint64_t entries = 0;
  std::vector<RunReader> readers;
  std::vector<EntryView> heads(runs_.size());
  std::vector<bool> live(runs_.size());
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    entries += runs_[i].entries;
    readers.emplace_back(*this, runs_[i]);
  }
  for (std::size_t i = 0; i < runs_.size(); ++i) live[i] = readers[i].next(heads[i]);
  RunWriter writer(*this, entries);
  for (;;) {
    std::size_t smallest = runs_.size();
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      if (live[i] && (smallest == runs_.size() || heads[i].hash < heads[smallest].hash)) smallest = i;
    }
    if (smallest == runs_.size()) break;
    writer.add(heads[smallest].hash, heads[smallest].value, heads[smallest].key);
    live[smallest] = readers[smallest].next(heads[smallest]);
  }
  Run merged = writer.finish();
  runs_.clear();
  runs_.push_back(std::move(merged));
}

void HashIndex::remove() { file_.remove(); }

}  // namespace varno
