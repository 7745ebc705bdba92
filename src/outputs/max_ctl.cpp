#include "outputs/max_ctl.h"

#include "outputs/merge_output.h"

namespace varno {

namespace {

// Only the address lines belong to us; no area block and no count line.
constexpr MergeMember kMember{"[Max.Ctl]         ", " Address ", {}, nullptr};

}  // namespace

bool writeMaxCtl(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName) {
  return mergeOutput(console, outputs, kMember, store, fileName, addresses);
}

}  // namespace varno
