#include "outputs/description_list.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <vector>

#include "outputs/description_updates.h"
#include "platform/dos_path.h"
#include "platform/free_memory.h"
#include "platform/line_reader.h"
#include "platform/run_error.h"
#include "platform/text.h"
#include "platform/word_reader.h"

namespace varno {

namespace {

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Listed descriptions whose tags are not yet looked up. A batch looks its tags
// up together (each index page read once) and leaves the descriptions of the
// areas found as one run of updates in record order. Lines of one tag keep their
// order, so the last line for a tag still wins.
class DescriptionBatch {
 public:
  void add(const ListedDescription& listed) {
    lines_.push_back({texts_.size(), listed.tag.size(), listed.description.size()});
    texts_ += listed.tag;
    texts_ += listed.description;
  }
  bool full() const { return lines_.size() >= kMaxLines || texts_.size() >= kMaxTextBytes; }

  // Passes the batch's descriptions on; returns how many lines named an area.
  std::int32_t apply(AreaStore& store, DescriptionUpdates& updates) {
    tags_.clear();
    for (const Line& line : lines_) tags_.push_back(std::string_view(texts_).substr(line.at, line.tagSize));
    store.recordNosOfTags(tags_, found_);
    updates_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (found_[i]) updates_.push_back({*found_[i], i});
    }
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const Update& a, const Update& b) { return a.recordNo < b.recordNo; });
    recordNos_.clear();
    descriptions_.clear();
    for (const Update& update : updates_) {
      const Line& line = lines_[update.line];
      recordNos_.push_back(update.recordNo);
      descriptions_.push_back(std::string_view(texts_).substr(line.at + line.tagSize, line.descriptionSize));
    }
    updates.addRun(recordNos_, descriptions_);
    const auto matched = static_cast<std::int32_t>(updates_.size());
    lines_.clear();
    texts_.clear();
    return matched;
  }

 private:
  static constexpr std::size_t kMaxLines = 4096;
  static constexpr std::size_t kMaxTextBytes = 256 * 1024;
  struct Line {
    std::size_t at;
    std::size_t tagSize;
    std::size_t descriptionSize;
  };
  struct Update {
    std::int32_t recordNo;
    std::size_t line;
  };
  std::vector<Line> lines_;
  std::string texts_;
  std::vector<std::string_view> tags_;
  std::vector<std::optional<std::int32_t>> found_;
  std::vector<Update> updates_;
  std::vector<std::int32_t> recordNos_;
  std::vector<std::string_view> descriptions_;
};

// The scratch file of the updates is the only copy of what the list gave: a
// failure ends the run.
void checkUpdates(const DescriptionUpdates& updates) {
  if (!updates.error().empty()) {
    throw RunError(1, "ERROR: scratch file of the echo list: " + updates.error() + "\n", MessageStream::Err);
  }
}

}  // namespace

std::optional<ListedDescription> parseDescriptionLine(std::string_view line) {
  const std::string_view word = firstWord(line);
  if (word.empty() || !isAsciiLetterOrDigit(word.front())) return std::nullopt;
  // Only blanks are trimmed: a tab after the tag stays part of the description.
  std::string rest(line);
  eraseFirst(rest, word);
  return ListedDescription{toUpperAscii(word), std::string(trimBlanks(rest))};
}

void readDescriptionList(Console& console, AreaStore& store, const std::string& fileName) {
  LineReader reader;
  if (!reader.open(fileName) && !reader.open(resolveDosPath(fileName))) {
    console.outLine("NA list: " + fileName + " not found. ");
    return;
  }
  console.outLine("<Fidonet.NA>      Reading " + fileName + ".");

  // The count shown while reading is that of the batches given so far.
  std::int32_t count = 0;
  DescriptionBatch batch;
  DescriptionUpdates updates(store.folder());
  checkUpdates(updates);
  std::string line;
  std::int64_t linesRead = 0;
  while (reader.next(line)) {
    ++linesRead;
    console.meter().tick("  Memory ", freeMemoryK(), "K Descr's added. ", count, true);
    const std::optional<ListedDescription> listed = parseDescriptionLine(line);
    if (!listed) continue;
    batch.add(*listed);
    if (batch.full()) count += batch.apply(store, updates);
  }
  count += batch.apply(store, updates);
  const int readError = errno;
  updates.applyAll(store);
  checkUpdates(updates);
  console.meter().finish();
  console.out(count);
  console.outLine(" descriptions added.                    ");
  if (reader.failed()) {
    console.errOwnLine(fileName + ":" + std::to_string(linesRead + 1) + ": cannot be read from this line on: " +
                       std::strerror(readError));
    console.errLine("ERROR: NA list " + fileName + " could not be read to its end: " + std::strerror(readError) +
                      ". ");
  }
}

}  // namespace varno
