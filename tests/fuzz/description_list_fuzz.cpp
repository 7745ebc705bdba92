// FIDONET.NA-style echo lists: every line parsed on its own, then the input read
// as a list against a store that holds some tags of the seed lists.
#include "fuzz_support.h"
#include "outputs/description_list.h"

using namespace varno;

namespace {

std::vector<AreaRecord> storedAreas() {
  return fuzz::sampleAreas({"4DOS", "AFTERSHOCK", "ALASKA_CHAT", "AMIGA", "SU.GENERAL", "FIDOTEST", "NET.SYSOP",
                            "NETMAIL", "A", "0"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::scratchFolder();
  AreaStore& store = fuzz::storeHolding(storedAreas);
  const std::string_view text = fuzz::asText(data, size);
  for (std::string_view line : fuzz::linesOf(text)) {
    if (const auto listed = parseDescriptionLine(line)) {
      if (listed->tag.empty()) __builtin_trap();  // a listed line always names a tag
    }
  }
  const std::string list = fuzz::writeScratchFile("ECHOLIST.NA", text);
  try {
    readDescriptionList(fuzz::quietConsole(), store, list);
  } catch (const RunError& error) {
    fuzz::checkRunError(error);
  }
  return 0;
}
