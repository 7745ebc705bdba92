#include "outputs/description_updates.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/byte_codec.h"

namespace varno {

namespace {

// An update: u32 record number, then the description as a stored string.
constexpr std::size_t kRecordNoSize = 4;
// Updates are written, and given to the store, this many bytes at a time.
constexpr std::size_t kWriteChunk = 32 * 1024;
constexpr std::size_t kApplyBytes = 64 * 1024;
constexpr std::size_t kApplyCount = 4096;
// The merge reads every run at once: their buffers share this much.
constexpr std::size_t kMergeBytes = 256 * 1024;
constexpr std::size_t kSmallestChunk = 1024;

}  // namespace

// Reads a run's updates in order, a chunk at a time.
class DescriptionUpdates::RunReader {
 public:
  RunReader(DescriptionUpdates& updates, Run run, std::size_t chunkSize)
      : updates_(updates), position_(run.offset), end_(run.offset + run.size), chunkSize_(chunkSize) {}

  // The next update, whose description stays valid until the next call; false
  // at the end, or when the file fails (the error is then set).
  bool next(std::int32_t& recordNo, std::string_view& description) {
    for (;;) {
      ByteReader reader(std::string_view(chunk_).substr(at_));
      recordNo = static_cast<std::int32_t>(reader.u32());
      if (reader.view(description)) {
        at_ = static_cast<std::size_t>(description.data() + description.size() - chunk_.data());
        return true;
      }
      if (position_ >= end_) return false;
      // Keep the part of an update already read and read on.
      chunk_.erase(0, at_);
      at_ = 0;
      const std::size_t kept = chunk_.size();
      const auto more = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(chunkSize_, kept), end_ - position_));
      chunk_.resize(kept + more);
      const std::int64_t got = updates_.file_.readAt(position_, chunk_.data() + kept, more);
      if (got != static_cast<std::int64_t>(more)) {
        if (updates_.error_.empty()) updates_.error_ = got < 0 ? std::strerror(errno) : "the file ends early";
        return false;
      }
      position_ += more;
    }
  }

 private:
  DescriptionUpdates& updates_;
  std::uint64_t position_;
  std::uint64_t end_;
  std::size_t chunkSize_;
  std::string chunk_;
  std::size_t at_ = 0;
};

DescriptionUpdates::DescriptionUpdates(const std::string& folder) {
  if (!file_.createUnnamed(folder)) error_ = std::strerror(errno);
}

void DescriptionUpdates::addRun(std::span<const std::int32_t> recordNos,
                                std::span<const std::string_view> descriptions) {
  if (recordNos.empty()) return;
  const std::uint64_t start = fileEnd_;
  const auto flush = [this] {
    if (error_.empty() && !file_.writeAt(fileEnd_, buffer_.data(), buffer_.size())) error_ = std::strerror(errno);
    fileEnd_ += buffer_.size();
    buffer_.clear();
  };
  for (std::size_t i = 0; i < recordNos.size(); ++i) {
    ByteWriter writer = ByteWriter::appending(buffer_, kRecordNoSize + storedStringSize(descriptions[i]));
    writer.u32(static_cast<std::uint32_t>(recordNos[i]));
    writer.text(descriptions[i]);
    if (buffer_.size() >= kWriteChunk) flush();
  }
  flush();
  runs_.push_back({start, fileEnd_ - start});
}

void DescriptionUpdates::applyAll(AreaStore& store) {
  const std::size_t chunkSize = std::max(kSmallestChunk, kMergeBytes / std::max<std::size_t>(runs_.size(), 1));
  std::vector<RunReader> readers;
  for (const Run& run : runs_) readers.emplace_back(*this, run, chunkSize);
  // The heads of the runs in a heap: the smallest record number on top, the
  // earlier run first among equal ones.
  struct Head {
    std::int32_t recordNo;
    std::size_t run;
    std::string_view description;
  };
  const auto later = [](const Head& a, const Head& b) {
    return a.recordNo != b.recordNo ? a.recordNo > b.recordNo : a.run > b.run;
  };
  std::vector<Head> heads;
  const auto advance = [&](std::size_t run) {
    Head head{0, run, {}};
    if (!readers[run].next(head.recordNo, head.description)) return;
    heads.push_back(head);
    std::push_heap(heads.begin(), heads.end(), later);
  };
  for (std::size_t run = 0; run < readers.size(); ++run) advance(run);

  // Updates go to the store in batches: their texts are copied out of the
  // readers' buffers, which move on.
  std::vector<std::int32_t> recordNos;
  std::string texts;
  std::vector<std::size_t> textEnds;
  const auto give = [&] {
    store.forEachOf(recordNos, [&](AreaRecord& area, std::size_t i) {
      const std::size_t from = i == 0 ? 0 : textEnds[i - 1];
      area.setDescription(texts.substr(from, textEnds[i] - from), DescPriority::List);
    });
    recordNos.clear();
    texts.clear();
    textEnds.clear();
  };
  while (!heads.empty()) {
    std::pop_heap(heads.begin(), heads.end(), later);
    const Head head = heads.back();
    heads.pop_back();
    recordNos.push_back(head.recordNo);
    texts += head.description;
    textEnds.push_back(texts.size());
    advance(head.run);
    if (recordNos.size() >= kApplyCount || texts.size() >= kApplyBytes) give();
  }
  give();
  runs_.clear();
}

}  // namespace varno
