// The descriptions an echo list gives, on their way to the areas. Each batch of
// list lines, once its tags are looked up, leaves its descriptions here as a run
// sorted by record number, on an unnamed scratch file; at the end the runs are
// merged and every description goes to its area in one ordered pass of the
// store. (A list is seldom in the order of SQUISH.CFG: applied batch by batch,
// each batch would touch areas all over the store.)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_store.h"
#include "platform/scratch_file.h"

namespace varno {

class DescriptionUpdates {
 public:
  explicit DescriptionUpdates(const std::string& folder);

  // One run: updates in record order, and in list order among updates of one area.
  void addRun(std::span<const std::int32_t> recordNos, std::span<const std::string_view> descriptions);
  // Gives each description to its area with the list's priority, in record order
  // and, for one area, in the order the runs and lines came.
  void applyAll(AreaStore& store);

  // Empty while the scratch file works; its failure otherwise.
  const std::string& error() const { return error_; }

 private:
  struct Run {
    std::uint64_t offset;
    std::uint64_t size;
  };
  class RunReader;

  ScratchFile file_;
  std::string error_;
  std::vector<Run> runs_;
  std::uint64_t fileEnd_ = 0;
  std::string buffer_;
};

}  // namespace varno
