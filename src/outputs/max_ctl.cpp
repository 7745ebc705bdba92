#include "outputs/max_ctl.h"

#include "outputs/merge_output.h"
#include "platform/text.h"

namespace varno {

namespace {

// Only the address lines belong to us; no area block and no count line.
constexpr MergeMember kMember{"[Max.Ctl]         ", " Address ", {}, nullptr};

// Maximus keeps this many addresses.
constexpr std::size_t kMaximusAddresses = 15;

}  // namespace

bool writeMaxCtl(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses,
                 const std::string& fileName) {
  const bool written = mergeOutput(console, outputs, kMember, store, fileName, addresses);
  if (written && addresses.size() > kMaximusAddresses) {
    console.errLine("WARNING: " + toUpperAscii(fileName) + ": " + std::to_string(addresses.size()) +
                    " addresses; Maximus keeps the first " + std::to_string(kMaximusAddresses) + ".");
  }
  return written;
}

}  // namespace varno
