// Descriptions from FIDONET.NA-style echo lists.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/background_task.h"
#include "platform/run_file.h"

namespace varno {

// One line of a list: the tag to look up (upper-cased) and its description.
struct ListedDescription {
  std::string tag;
  std::string description;
};

// The line's tag and description, or nothing when the line takes no part: its
// first word does not begin with an ASCII letter or digit (blank lines, comments,
// "_" tags, bytes of 128 and above).
std::optional<ListedDescription> parseDescriptionLine(std::string_view line);

// Every area's tag in runs by its hash (the record number as the second key, so
// the first area of a tag comes first): what a list's lines are matched with.
// A walk that reads every area anyway can gather them, in record order, for all
// the lists of a run.
class StoreTags {
 public:
  explicit StoreTags(const std::string& folder);
  void add(std::int32_t recordNo, std::string_view tag);
  // The runs, every tag added; the scratch file's failure, if any, ends the run.
  RunFile& runs();

 private:
  RunFile runs_;
  std::string batch_;
};

// A list's lines, read and sorted by their tag's hash, for the areas to be
// looked up.
struct ListLines {
  bool opened = false;
  bool readFailed = false;  // not to its end
  int readError = 0;
  std::int64_t linesRead = 0;
  std::unique_ptr<RunFile> runs;
};

// The lists of a run read into sorted runs on a thread of their own, in order,
// while the phases before them (numbering) go on; they hold no area.
class ListPreReading {
 public:
  ListPreReading(const std::vector<std::string>& fileNames, const std::string& folder);
  ~ListPreReading();  // stops the reading and waits for it
  ListPreReading(const ListPreReading&) = delete;
  ListPreReading& operator=(const ListPreReading&) = delete;
  // The lines of the list at `index`, once read; what reading it threw (a
  // scratch file's failure) is thrown here.
  ListLines& lines(std::size_t index);

 private:
  std::vector<ListLines> lists_;
  std::vector<std::exception_ptr> thrown_;
  std::atomic<bool> stop_{false};
  std::unique_ptr<BackgroundTask> task_;
};

// Reads the list and gives its descriptions to the areas it names. The tags
// come from `tags` when given (gathered from every area), else from a walk; the
// lines from `preRead` (the list at `listIndex` there) when given.
void readDescriptionList(Console& console, AreaStore& store, const std::string& fileName, StoreTags* tags = nullptr,
                         ListPreReading* preRead = nullptr, std::size_t listIndex = 0);

}  // namespace varno
