/*
 * Visits every area once for all the outputs that walk, asking the store for the union of the
 * texts they read.
 */
#include "areas/area_output.h"

#include <vector>

namespace varno {

void walkForOutputs(AreaStore& store, std::span<AreaOutput* const> outputs) {
  std::vector<AreaOutput*> walking;
  std::uint16_t texts = 0;
  for (AreaOutput* output : outputs) {
    if (!output->walks()) continue;
    walking.push_back(output);
    // The text bits are ORed, so if one output needs Tag and another Description, every visit to
    // either output gets an area with both decoded.
    texts |= output->texts();
  }
  if (walking.empty()) return;
  store.forEachReading(texts, [&walking](const AreaRecord& area) {
    // Areas are the outer loop: each area goes to every walking output, in the given order, before
    // the next area is read.
    for (AreaOutput* output : walking) output->visit(area);
  });
}

}  // namespace varno
