// An output made in one reading walk of the store, taken in steps so that the
// outputs of several phases can share one walk: the output's own start function
// (its console line, its backup, the lines before the areas), a visit per area,
// and end(). Each output keeps the console it was started on for its visits.
#pragma once

#include <cstdint>
#include <span>

#include "areas/area_record.h"
#include "areas/area_store.h"
#include "platform/console.h"

namespace varno {

class AreaOutput {
 public:
  virtual ~AreaOutput() = default;
  // False for an output that takes its turn among the others but needs no walk.
  virtual bool walks() const { return true; }
  // The texts the visits read (StoredTexts).
  virtual std::uint16_t texts() const = 0;
  virtual void visit(const AreaRecord& area) = 0;
  // The lines after the areas, the file put in place and the closing console
  // lines, on `console`. False when the output was left as it was.
  virtual bool end(Console& console) = 0;
};

// One reading walk that visits every area for each output that walks, in the
// order given; none when no output walks.
void walkForOutputs(AreaStore& store, std::span<AreaOutput* const> outputs);

}  // namespace varno
