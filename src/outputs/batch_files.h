// Batch files: one line per selected area, built from a line format with
// %-codes, appended to each BATFILE's file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_output.h"
#include "areas/area_record.h"
#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

// One BATFILE line: the file appended to, the kind letters (L, N, E, B) of the
// areas it takes, its filter word and the line format with its %-codes.
struct BatchGroup {
  std::string fileName;
  std::string kindLetters;
  std::string filter;
  std::string lineFormat;
};

// The letter of each area kind in a BATFILE's kind letters: L, N, E, B.
char batchKindLetter(AreaKind kind);

// A BATFILE filter, decided once per group. For each letter P (pass-through),
// L (listed for the local editors) and M (Maximus area): the letter after any
// character but "-" drops the areas that have the property, "-" and the letter
// drop the areas that lack it. A letter in the first position drops nothing.
class BatchFilter {
 public:
  explicit BatchFilter(std::string_view filter);
  bool keeps(const AreaRecord& area) const;

 private:
  struct Rule {
    bool dropWith = false;
    bool dropWithout = false;
  };
  Rule passThru_;
  Rule localEditors_;
  Rule maximus_;
};

// The line format with %n %i %t %g %p %o %s %d replaced, in that order; a value
// is never rescanned for its own code but is for the codes after it.
std::string expandBatchLine(std::string_view format, const AreaRecord& area);

// A line format worked out once for a group. When every "%" in it starts one of
// the codes and no value put in holds a "%", no value can be rescanned into a
// code and one pass gives what expandBatchLine gives; otherwise expandBatchLine
// makes the line.
class BatchLineFormat {
 public:
  explicit BatchLineFormat(std::string_view format);
  // The line for the area, in place of what `line` held.
  void expand(const AreaRecord& area, std::string& line) const;

 private:
  // Text of the format from `from`, `size` bytes, then the code (0: none).
  struct Piece {
    std::size_t from;
    std::size_t size;
    char code;
  };
  std::string format_;
  std::vector<Piece> pieces_;
  bool onePass_ = true;
};

// The batch files' phase as an output of a shared walk (see AreaOutput): each
// group's label and its file opened, the lines written by the visits.
std::unique_ptr<AreaOutput> startBatchFiles(Console& console, RunOutputs& outputs, AreaStore& store,
                                            const std::vector<BatchGroup>& groups);
// False when a batch file could not be opened or written completely; the other
// groups are still written.
bool writeBatchFiles(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<BatchGroup>& groups);

}  // namespace varno
