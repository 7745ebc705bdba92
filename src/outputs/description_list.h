// Descriptions from FIDONET.NA-style echo lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "areas/area_store.h"
#include "platform/console.h"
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

// Reads the list and gives its descriptions to the areas it names. The tags
// come from `tags` when given (gathered from every area), else from a walk.
void readDescriptionList(Console& console, AreaStore& store, const std::string& fileName, StoreTags* tags = nullptr);

}  // namespace varno
