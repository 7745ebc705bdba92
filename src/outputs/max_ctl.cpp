/*
 * Writes only the address lines of the Maximus control file through the shared merge, then warns
 * when more addresses were given than Maximus keeps. MaxCtlOutput wraps the merge's output and
 * takes no part in the area walk. At end it lets the merge finish first and warns only when that
 * succeeded.
 */
#include "outputs/max_ctl.h"

#include "outputs/merge_output.h"
#include "platform/text.h"

namespace varno {

namespace {

// Only the address lines belong to us; no area block and no count line.
constexpr MergeMember kMember{"[Max.Ctl]         ", " Address ", {}, nullptr};

// Maximus keeps this many addresses.
constexpr std::size_t kMaximusAddresses = 15;

// The merge of the address lines, then a warning when Maximus keeps fewer.
class MaxCtlOutput : public AreaOutput {
 public:
  MaxCtlOutput(std::unique_ptr<AreaOutput> merge, std::size_t addressCount, std::string fileName)
      : merge_(std::move(merge)), addressCount_(addressCount), fileName_(std::move(fileName)) {}
  bool walks() const override { return false; }
  std::uint16_t texts() const override { return 0; }
  void visit(const AreaRecord&) override {}
  bool end(Console& console) override {
    const bool written = merge_->end(console);
    // Example: 17 addresses give a warning naming 17 and the first 15, while 15 or fewer give
    // none.
    if (written && addressCount_ > kMaximusAddresses) {
      console.errLine("WARNING: " + toUpperAscii(fileName_) + ": " + std::to_string(addressCount_) +
                      " addresses; Maximus keeps the first " + std::to_string(kMaximusAddresses) + ".");
    }
    return written;
  }

 private:
  std::unique_ptr<AreaOutput> merge_;
  std::size_t addressCount_;
  std::string fileName_;
};

}  // namespace

std::unique_ptr<AreaOutput> startMaxCtl(Console& console, RunOutputs& outputs, const std::vector<std::string>& addresses,
                                        const std::string& fileName) {
  std::unique_ptr<AreaOutput> merge = startMerge(console, outputs, kMember, fileName, addresses);
  // A merge that could not start gives no output.
  if (!merge) return nullptr;
  return std::make_unique<MaxCtlOutput>(std::move(merge), addresses.size(), fileName);
}

bool writeMaxCtl(Console& console, RunOutputs& outputs, AreaStore&, const std::vector<std::string>& addresses,
                 const std::string& fileName) {
  const std::unique_ptr<AreaOutput> output = startMaxCtl(console, outputs, addresses, fileName);
  // No walk is needed, so the merge is started and ended at once; the store goes unused.
  return output && output->end(console);
}

}  // namespace varno
