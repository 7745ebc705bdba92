// Merging generated blocks into a configuration file the sysop also edits by
// hand (MAX.CTL and the three editors' files). The lines this program owns, the
// address lines and the editor's area lines, are dropped, and a fresh block is
// written where the first of them stood; every other line is copied as it is.
// Blocks that found no place in the old file are appended, addresses first.
//
// The old content is read from the backup that backupOutput made, and the new
// content replaces the output in one step, so the configured name always holds
// either the whole old file or the whole new one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_output.h"
#include "areas/area_record.h"
#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/progress_meter.h"
#include "platform/run_outputs.h"

namespace varno {

using LineSink = std::function<void(std::string_view line)>;

// Where the old lines come from: the backup file in a run, a list in tests.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end; false at the end or when reading failed.
  virtual bool next(std::string& line) = 0;
  virtual bool failed() const = 0;
};

// How often an editor writer shows its progress.
enum class EditorTicks {
  EveryFifthVisit,     // after the 1st, 6th, 11th ... area visited
  WhileWrittenTenfold  // after every visit while the written count is a multiple of 10
};

struct EditorAreaLines {
  void (*append)(std::string& line, const AreaRecord& area);  // adds the area's line to `line`
  std::string_view countLabel;  // the meter's second label
  EditorTicks rhythm;
};

// What tells the merged outputs apart.
struct MergeMember {
  std::string_view label;                       // console label, 18 characters
  std::string_view addressLayout;               // the text before each address
  std::span<const std::string_view> areaKeywords;  // upper case; none: no area block, no count line
  const EditorAreaLines* areaLines = nullptr;   // null exactly when there are no area keywords
};

// One line per address, in list order.
std::vector<std::string> addressLines(std::string_view layout, const std::vector<std::string>& addresses);

// The merge itself. `writeAreaBlock` is called once, where the first area line
// stood or at the end; with no area keywords it is never called. Returns false
// when the old lines could not be read to their end; nothing is appended then.
bool mergeLines(LineSource& oldLines, std::span<const std::string_view> areaKeywords,
                const std::vector<std::string>& addressBlock, const std::function<void()>& writeAreaBlock,
                const LineSink& out);

// mergeLines in two steps around the area block: head() copies the lines
// before the first area line (all of them, addresses added, when there is
// none), tail() the rest. Each is false when the old lines could not be read.
class LineMerge {
 public:
  LineMerge(LineSource& oldLines, std::span<const std::string_view> areaKeywords,
            std::vector<std::string> addressBlock, LineSink out);
  bool head();
  bool tail();

 private:
  bool copyLines(bool untilAreaLine);
  void writeAddresses();

  LineSource& oldLines_;
  std::span<const std::string_view> areaKeywords_;
  std::vector<std::string> addressBlock_;
  LineSink out_;
  bool addressesWritten_ = false;
  bool atEnd_ = false;
};

// mergeOutput's first step: prints the label, saves the old file as BASE.VRN
// and merges the lines before the area block; the visits write the area lines.
// None, after an "ERROR: " message, when the output is to be left as it is.
std::unique_ptr<AreaOutput> startMerge(Console& console, RunOutputs& outputs, const MergeMember& member,
                                       const std::string& fileName, const std::vector<std::string>& addresses);

// Prints the label, saves the old file as BASE.VRN, merges the backup into the
// new output and, for a member with area lines, prints how many it wrote.
// False, after an "ERROR: " message, when the output was left as it was.
bool mergeOutput(Console& console, RunOutputs& outputs, const MergeMember& member, AreaStore& store, const std::string& fileName,
                 const std::vector<std::string>& addresses);

// Walks the store and writes one formatted line per editor area. A tag that
// holds ";" is reported: the editors take the rest of such a line for a comment
// and drop the area.
std::int32_t writeEditorAreas(AreaStore& store, const LineSink& out, Console& console, std::string_view outputName,
                              const EditorAreaLines& lines);

}  // namespace varno
