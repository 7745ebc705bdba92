// The descriptions an echo list gives, on their way to the areas: kept on a
// scratch file in sorted runs and given to the areas in one ordered pass of the
// store. (A list is seldom in the order of SQUISH.CFG; given as they come,
// they would touch areas all over the store.)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "areas/area_store.h"
#include "platform/run_file.h"

namespace varno {

class DescriptionUpdates {
 public:
  explicit DescriptionUpdates(const std::string& folder);

  // The description for an area, from line `line` of the list.
  void add(std::int32_t recordNo, std::uint32_t line, std::string_view description);
  // Gives each description to its area with the list's priority, in record
  // order and, for one area, in line order (so the last line wins).
  void applyAll(AreaStore& store);

  // Empty while the scratch file works; its failure otherwise.
  const std::string& error() const { return runs_.error(); }

 private:
  RunFile runs_;
  std::string batch_;
};

}  // namespace varno
