// Merging into an editor file the sysop wrote: the input as the old GOLDED.CFG,
// rewritten with the run's addresses and stored areas. Every input also goes
// through the bare merge once for each editor's area keywords.
#include <cstdio>
#include <span>

#include "fuzz_support.h"
#include "outputs/golded_cfg.h"
#include "outputs/merge_output.h"

using namespace varno;

namespace {

constexpr std::string_view kGoldedKeywords[] = {"AREA"};
constexpr std::string_view kMsgedKeywords[] = {"SQUISH", "FIDO"};
constexpr std::string_view kTimedKeywords[] = {"LOCALAREA", "ECHOAREA", "NETAREA"};
const std::span<const std::string_view> kKeywordSets[] = {kGoldedKeywords, kMsgedKeywords, kTimedKeywords, {}};

class InputLines : public LineSource {
 public:
  explicit InputLines(std::string_view text) : lines_(fuzz::linesOf(text)) {}
  bool next(std::string& line) override {
    if (next_ == lines_.size()) return false;
    line.assign(lines_[next_++]);
    return true;
  }
  bool failed() const override { return false; }

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

std::vector<AreaRecord> storedAreas() {
  std::vector<AreaRecord> areas = fuzz::sampleAreas({"NETMAIL", "SU.GENERAL"});
  areas[0].setFlags(AreaFlags::Net | AreaFlags::Loc | AreaFlags::Priv);
  areas[0].setDescription("Netmail \"private\"", DescPriority::MaxArea);
  return areas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::scratchFolder();
  AreaStore& store = fuzz::storeHolding(storedAreas);
  const std::string_view text = fuzz::asText(data, size);
  const std::vector<std::string> addresses{"2:5020/1234", "2:5020/1234.1", "1:249/128@fidonet"};

  const std::vector<std::string> addressBlock = addressLines("Address ", addresses);
  for (std::span<const std::string_view> keywords : kKeywordSets) {
    InputLines lines(text);
    int blocks = 0;
    if (!mergeLines(lines, keywords, addressBlock, [&] { ++blocks; }, [](std::string_view) {})) __builtin_trap();
    if (blocks != (keywords.empty() ? 0 : 1)) __builtin_trap();  // one area block, where it belongs
  }

  // The old file as the backup of an earlier run, with GOLDED.CFG itself gone:
  // the merge reads the same backup as after saving the file, and the new file
  // takes a free name (replacing a file makes the file system write it out).
  const std::string golded = fuzz::scratchFolder() + "/GOLDED.CFG";
  std::remove(golded.c_str());
  fuzz::writeScratchFile("GOLDED.VRN", text);
  RunOutputs outputs;  // one backup name per run: a fresh run for every input
  writeGoldedCfg(fuzz::quietConsole(), outputs, store, addresses, golded);
  return 0;
}
