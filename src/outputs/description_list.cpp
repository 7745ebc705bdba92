#include "outputs/description_list.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "outputs/description_updates.h"
#include "platform/background_task.h"
#include "platform/dos_path.h"
#include "platform/free_memory.h"
#include "platform/hash_index.h"
#include "platform/line_reader.h"
#include "platform/run_error.h"
#include "platform/run_file.h"
#include "platform/text.h"
#include "platform/word_reader.h"

namespace varno {

namespace {

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Lines and tags wait in memory up to this much, then go to their file as a
// sorted run; each side's merge has half of kMergeBytes for its buffers.
constexpr std::size_t kBatchBytes = 256 * 1024;
constexpr std::size_t kMergeBytes = 256 * 1024;

// The scratch files of a list hold the only copy of what it gave: a failure
// ends the run.
void checkScratch(const std::string& error) {
  if (!error.empty()) {
    throw RunError(1, "ERROR: scratch file of the echo list: " + error + "\n", MessageStream::Err);
  }
}

// The tag of a list line, upper-cased, and its description: the line without
// the tag, blanks trimmed (a tab after the tag stays part of the description).
// The description is a view into the line or into `scratch`. False when the
// line names no area.
bool parseListLine(std::string_view line, std::string& tag, std::string_view& description, std::string& scratch) {
  const std::string_view word = firstWord(line);
  if (word.empty() || !isAsciiLetterOrDigit(word.front())) return false;
  tag.assign(word);
  for (char& c : tag) c = toUpperAscii(c);
  const auto wordAt = static_cast<std::size_t>(word.data() - line.data());
  if (wordAt == 0) {
    description = trimBlanks(line.substr(word.size()));
  } else {
    // What stood before the tag stays, blanks aside.
    scratch.assign(line.substr(0, wordAt));
    scratch.append(line.substr(wordAt + word.size()));
    description = trimBlanks(scratch);
  }
  return true;
}

// A line of the list on file: the hash of its tag and its number as the key,
// then the tag's size, the tag and the description.
void addLine(std::string& batch, std::uint32_t number, std::string_view tag, std::string_view description) {
  ByteWriter writer = RunFile::addRecord(batch, hashKey(tag), number, 4 + tag.size() + description.size());
  writer.u32(static_cast<std::uint32_t>(tag.size()));
  writer.raw(tag);
  writer.raw(description);
}

std::string_view lineTag(std::string_view line) {
  const std::uint32_t size = loadU32(reinterpret_cast<const unsigned char*>(line.data()) + RunFile::kKeySize);
  return line.substr(RunFile::kKeySize + 4, size);
}

std::string_view lineDescription(std::string_view line) {
  return line.substr(RunFile::kKeySize + 4 + lineTag(line).size());
}

// Both sides merged by hash, side by side: a line gets the first area whose tag
// is its own. Returns how many lines named an area.
std::int32_t joinLinesToAreas(Console& console, RunFile& lines, RunFile& tags, DescriptionUpdates& updates) {
  RunFile::Merger lineMerger(lines, kMergeBytes / 2);
  RunFile::Merger tagMerger(tags, kMergeBytes / 2);
  std::string_view tag;
  bool tagsLeft = tagMerger.next(tag);
  // The areas whose tags have the hash of the line at hand (nearly always one),
  // copied out of the merger's buffers.
  std::uint64_t candidatesHash = 0;
  bool candidatesRead = false;
  std::string candidateTags;
  std::vector<std::pair<std::size_t, std::int32_t>> candidates;  // end in candidateTags, record number
  std::int32_t matched = 0;
  std::string_view line;
  while (lineMerger.next(line)) {
    const std::uint64_t hash = recordKey1(line);
    if (!candidatesRead || hash != candidatesHash) {
      candidatesRead = true;
      candidatesHash = hash;
      candidateTags.clear();
      candidates.clear();
      while (tagsLeft && recordKey1(tag) < hash) tagsLeft = tagMerger.next(tag);
      while (tagsLeft && recordKey1(tag) == hash) {
        candidateTags += tag.substr(RunFile::kKeySize);
        candidates.emplace_back(candidateTags.size(), static_cast<std::int32_t>(recordKey2(tag)));
        tagsLeft = tagMerger.next(tag);
      }
    }
    std::size_t start = 0;
    for (const auto& [end, recordNo] : candidates) {
      if (std::string_view(candidateTags).substr(start, end - start) == lineTag(line)) {
        updates.add(recordNo, recordKey2(line), lineDescription(line));
        ++matched;
        if (matched % 64 == 0) console.meter().tick("  Memory ", freeMemoryK(), "K Descr's added. ", matched, true);
        break;
      }
      start = end;
    }
  }
  return matched;
}

}  // namespace

StoreTags::StoreTags(const std::string& folder) : runs_(folder) {}

void StoreTags::add(std::int32_t recordNo, std::string_view tag) {
  if (tag.empty()) return;
  RunFile::addRecord(batch_, hashKey(tag), static_cast<std::uint32_t>(recordNo), tag.size()).raw(tag);
  if (batch_.size() >= kBatchBytes) runs_.addRun(batch_);
}

RunFile& StoreTags::runs() {
  runs_.addRun(batch_);
  checkScratch(runs_.error());
  return runs_;
}

std::optional<ListedDescription> parseDescriptionLine(std::string_view line) {
  ListedDescription listed;
  std::string_view description;
  if (!parseListLine(line, listed.tag, description, listed.description)) return std::nullopt;
  listed.description.assign(description);
  return listed;
}

namespace {

bool openList(LineReader& reader, const std::string& fileName) {
  return reader.open(fileName) || reader.open(resolveDosPath(fileName));
}

// The lines go to sorted runs as they are read; the areas are looked up for all
// of them at once when the list has been read.
void readOpenedList(LineReader& reader, const std::string& folder, ProgressMeter* meter, const std::atomic<bool>* stop,
                    ListLines& read) {
  read.opened = true;
  read.runs = std::make_unique<RunFile>(folder);
  checkScratch(read.runs->error());
  std::string batch;
  std::string_view line;
  std::string tag;
  std::string_view description;
  std::string scratch;
  std::uint32_t listed = 0;
  while (reader.next(line)) {
    if (stop && stop->load(std::memory_order_relaxed)) return;
    ++read.linesRead;
    if (meter) meter->tick("  Memory ", freeMemoryK(), "K Descr's added. ", 0, true);
    if (!parseListLine(line, tag, description, scratch)) continue;
    addLine(batch, listed++, tag, description);
    if (batch.size() >= kBatchBytes) read.runs->addRun(batch);
  }
  read.readError = errno;
  read.readFailed = reader.failed();
  read.runs->addRun(batch);
}

}  // namespace

ListPreReading::ListPreReading(const std::vector<std::string>& fileNames, const std::string& folder)
    : lists_(fileNames.size()), thrown_(fileNames.size()) {
  task_ = std::make_unique<BackgroundTask>([this, fileNames, folder] {
    for (std::size_t i = 0; i < fileNames.size() && !stop_.load(std::memory_order_relaxed); ++i) {
      try {
        LineReader reader;
        if (openList(reader, fileNames[i])) readOpenedList(reader, folder, nullptr, &stop_, lists_[i]);
      } catch (...) {
        thrown_[i] = std::current_exception();
        return;  // the run ends at this list
      }
    }
  });
}

ListPreReading::~ListPreReading() {
  stop_ = true;
  task_.reset();
}

ListLines& ListPreReading::lines(std::size_t index) {
  task_->wait();
  if (thrown_[index]) std::rethrow_exception(thrown_[index]);
  return lists_[index];
}

void readDescriptionList(Console& console, AreaStore& store, const std::string& fileName, StoreTags* tags,
                         ListPreReading* preRead, std::size_t listIndex) {
  LineReader reader;
  ListLines ownRead;
  ListLines* const readAhead = preRead ? &preRead->lines(listIndex) : nullptr;
  if (readAhead ? !readAhead->opened : !openList(reader, fileName)) {
    console.outLine("NA list: " + fileName + " not found. ");
    return;
  }
  console.outLine("<Fidonet.NA>      Reading " + fileName + ".");
  if (!readAhead) readOpenedList(reader, store.folder(), &console.meter(), nullptr, ownRead);
  const ListLines& read = readAhead ? *readAhead : ownRead;
  RunFile& lines = *read.runs;

  std::optional<StoreTags> walked;
  if (!tags) {
    walked.emplace(store.folder());
    store.forEachTag([&](std::int32_t recordNo, std::string_view tag) { walked->add(recordNo, tag); });
    tags = &*walked;
  }
  RunFile& tagRuns = tags->runs();
  DescriptionUpdates updates(store.folder());
  checkScratch(updates.error());
  const std::int32_t count = joinLinesToAreas(console, lines, tagRuns, updates);
  checkScratch(lines.error());
  checkScratch(tagRuns.error());
  updates.applyAll(store);
  checkScratch(updates.error());
  console.meter().finish();
  console.out(count);
  console.outLine(" descriptions added.                    ");
  if (read.readFailed) {
    console.errOwnLine(fileName + ":" + std::to_string(read.linesRead + 1) + ": cannot be read from this line on: " +
                       std::strerror(read.readError));
    console.errLine("ERROR: NA list " + fileName + " could not be read to its end: " +
                    std::strerror(read.readError) + ". ");
  }
}

}  // namespace varno
