// The processing and output phases after the configuration is read, in their
// fixed order, each behind its gate, with the separators between them.
#pragma once

#include <cstdint>

#include "areas/area_store.h"
#include "driver/run_settings.h"
#include "outputs/description_list.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

// What the phases work with. The settings are complete and only read from here on.
struct PhaseInput {
  Console& console;
  RunOutputs& outputs;
  AreaStore& store;
  const RunSettings& settings;
  std::int32_t areasRead;
  bool printSummary;
  // The areas' tags for the description lists, gathered by numbering's walk
  // (set by runPhases when there are lists).
  StoreTags* storeTags = nullptr;
  // The description lists, read while numbering walks (set by runPhases when
  // there are lists).
  ListPreReading* listLines = nullptr;
};

// False when an output could not be written or an area could not be named; the
// run then ends with status 1.
// A failure that ends the run at once comes up as a RunError.
bool runPhases(const PhaseInput& input);

}  // namespace varno
