#include "platform/run_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace varno {

namespace {

// A record on file: u32 size of what follows, then the record.
constexpr std::size_t kFrameSize = 4;
constexpr std::size_t kWriteChunk = 32 * 1024;
constexpr std::size_t kSmallestChunk = 1024;

const unsigned char* raw(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

// The framed record at `at` in `bytes`; false when it is not all there.
bool framedAt(std::string_view bytes, std::size_t at, std::string_view& record) {
  if (bytes.size() - at < kFrameSize) return false;
  const std::uint32_t size = loadU32(raw(bytes) + at);
  if (bytes.size() - at - kFrameSize < size) return false;
  record = bytes.substr(at + kFrameSize, size);
  return true;
}

}  // namespace

RunFile::RunFile(const std::string& folder) {
  if (!file_.createUnnamed(folder)) fail("cannot create");
}

void RunFile::fail(const char* what) {
  if (error_.empty()) error_ = std::string(what) + ": " + std::strerror(errno ? errno : EIO);
}

ByteWriter RunFile::addRecord(std::string& batch, std::uint64_t key1, std::uint32_t key2, std::size_t payloadSize) {
  ByteWriter writer = ByteWriter::appending(batch, kFrameSize + kKeySize + payloadSize);
  writer.u32(static_cast<std::uint32_t>(kKeySize + payloadSize));
  writer.u32(static_cast<std::uint32_t>(key1));
  writer.u32(static_cast<std::uint32_t>(key1 >> 32));
  writer.u32(key2);
  return writer;
}

namespace {

// A record of a batch being sorted: its key and its place in the batch.
struct Entry {
  std::uint64_t key1;
  std::uint32_t key2;
  std::uint32_t index;
  std::string_view record;
};

bool before(const Entry& a, const Entry& b) {
  if (a.key1 != b.key1) return a.key1 < b.key1;
  return a.key2 != b.key2 ? a.key2 < b.key2 : a.index < b.index;
}

// By key, and in the order added among equal keys. The first keys are hashes
// or record numbers, spread over their range: dealt out by their place in it,
// in the order added, they leave buckets of about one record, which an
// insertion sort finishes; a crowded bucket (many equal first keys) is sorted
// as a whole.
void sortEntries(std::vector<Entry>& entries, std::vector<Entry>& dealt) {
  constexpr std::size_t kFewest = 64;
  constexpr std::size_t kCrowded = 32;
  if (entries.size() < kFewest) {
    std::sort(entries.begin(), entries.end(), before);
    return;
  }
  std::uint64_t low = entries.front().key1;
  std::uint64_t high = low;
  for (const Entry& entry : entries) {
    low = std::min(low, entry.key1);
    high = std::max(high, entry.key1);
  }
  int bucketBits = 1;
  while (bucketBits < 16 && (std::size_t{1} << bucketBits) < entries.size()) ++bucketBits;
  const int spanBits = high == low ? 0 : 64 - __builtin_clzll(high - low);
  const int shift = std::max(0, spanBits - bucketBits);
  const auto bucketOf = [&](const Entry& entry) { return static_cast<std::size_t>((entry.key1 - low) >> shift); };
  std::vector<std::uint32_t> next((std::size_t{1} << bucketBits) + 1, 0);
  for (const Entry& entry : entries) ++next[bucketOf(entry) + 1];
  for (std::size_t bucket = 1; bucket < next.size(); ++bucket) next[bucket] += next[bucket - 1];
  std::vector<std::uint32_t> starts(next.begin(), next.end());
  dealt.resize(entries.size());
  for (const Entry& entry : entries) dealt[next[bucketOf(entry)]++] = entry;
  for (std::size_t bucket = 0; bucket + 1 < starts.size(); ++bucket) {
    const auto first = dealt.begin() + starts[bucket];
    const auto last = dealt.begin() + starts[bucket + 1];
    if (last - first > static_cast<std::ptrdiff_t>(kCrowded)) {
      std::sort(first, last, before);
      continue;
    }
    for (auto at = first + 1; at < last; ++at) {
      const Entry entry = *at;
      auto to = at;
      for (; to > first && before(entry, *(to - 1)); --to) *to = *(to - 1);
      *to = entry;
    }
  }
  entries.swap(dealt);
}

}  // namespace

void RunFile::addRun(std::string& batch) {
  std::vector<Entry> entries;
  std::string_view record;
  for (std::size_t at = 0; framedAt(batch, at, record);
       at = static_cast<std::size_t>(record.data() - batch.data()) + record.size()) {
    entries.push_back({recordKey1(record), recordKey2(record), static_cast<std::uint32_t>(entries.size()), record});
  }
  std::vector<Entry> dealt;
  sortEntries(entries, dealt);
  const std::uint64_t start = fileEnd_;
  const auto flush = [this] {
    if (error_.empty() && !file_.writeAt(fileEnd_, sorted_.data(), sorted_.size())) fail("cannot write");
    fileEnd_ += sorted_.size();
    sorted_.clear();
  };
  for (const Entry& entry : entries) {
    sorted_.append(entry.record.data() - kFrameSize, kFrameSize + entry.record.size());
    if (sorted_.size() >= kWriteChunk) flush();
  }
  flush();
  if (fileEnd_ > start) runs_.push_back({start, fileEnd_ - start});
  batch.clear();
}

RunFile::Merger::Merger(RunFile& file, std::size_t bufferBytes)
    : file_(file),
      chunkSize_(std::max(kSmallestChunk, bufferBytes / std::max<std::size_t>(file.runs_.size(), 1))),
      heads_(file.runs_.size()),
      handedOver_(file.runs_.size()) {
  for (const Run& run : file.runs_) readers_.push_back({run.offset, run.offset + run.size, {}, 0});
  for (std::size_t run = 0; run < readers_.size(); ++run) push(run);
}

// Reads the run's next record into its head and puts the run on the heap.
void RunFile::Merger::push(std::size_t run) {
  Head& head = heads_[run];
  if (!readNext(run, head.record)) return;
  head.key1 = recordKey1(head.record);
  head.key2 = recordKey2(head.record);
  heap_.push_back(run);
  std::push_heap(heap_.begin(), heap_.end(), [this](std::size_t a, std::size_t b) { return later(a, b); });
}

// Whether run a's head comes after run b's: a greater key, or an equal key in a later run.
bool RunFile::Merger::later(std::size_t a, std::size_t b) const {
  const Head& x = heads_[a];
  const Head& y = heads_[b];
  if (x.key1 != y.key1) return x.key1 > y.key1;
  return x.key2 != y.key2 ? x.key2 > y.key2 : a > b;
}

bool RunFile::Merger::next(std::string_view& record) {
  // The run of the record handed over last moves on only now: the record lies
  // in its buffer.
  if (handedOver_ < readers_.size()) push(handedOver_);
  handedOver_ = readers_.size();
  if (heap_.empty()) return false;
  std::pop_heap(heap_.begin(), heap_.end(), [this](std::size_t a, std::size_t b) { return later(a, b); });
  handedOver_ = heap_.back();
  heap_.pop_back();
  record = heads_[handedOver_].record;
  return true;
}

bool RunFile::Merger::readNext(std::size_t run, std::string_view& record) {
  Reader& reader = readers_[run];
  for (;;) {
    if (framedAt(reader.chunk, reader.at, record) && record.size() >= kKeySize) {
      reader.at = static_cast<std::size_t>(record.data() - reader.chunk.data()) + record.size();
      return true;
    }
    if (reader.position >= reader.end) return false;  // the end, or a damaged last record
    // Keep the part of a record already read and read on, enough for the whole.
    reader.chunk.erase(0, reader.at);
    reader.at = 0;
    const std::size_t kept = reader.chunk.size();
    const std::size_t need = kept >= kFrameSize ? kFrameSize + loadU32(raw(reader.chunk)) : 0;
    const auto more = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max(chunkSize_, need > kept ? need - kept : 0), reader.end - reader.position));
    reader.chunk.resize(kept + more);
    const std::int64_t got = file_.file_.readAt(reader.position, reader.chunk.data() + kept, more);
    if (got != static_cast<std::int64_t>(more)) {
      if (got >= 0) errno = EIO;
      file_.fail("cannot read");
      return false;
    }
    reader.position += more;
  }
}

}  // namespace varno
