// AREA.DAT: the input as the file, read record by record to its end, then the
// names it holds taken over by a store that has some of its tags.
#include "areas/area_dat.h"
#include "fuzz_support.h"

using namespace varno;

namespace {

std::vector<AreaRecord> storedAreas() {
  return fuzz::sampleAreas({"4DOS", "AFTERSHOCK", "ALASKA_CHAT", "MUFFIN", "FIDOTEST.ECHO", "A"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::scratchFolder();
  AreaStore& store = fuzz::storeHolding(storedAreas);
  const std::string file = fuzz::writeScratchFile("AREA.DAT", fuzz::asText(data, size));
  AreaDatReader reader;
  if (reader.open(file) == AreaDatReader::Opened::Ok) {
    AreaDatRecord record;
    while (reader.next(record)) {
    }
  }
  try {
    reuseAreaDatNumbers(fuzz::quietConsole(), store, file);
  } catch (const RunError& error) {
    fuzz::checkRunError(error);  // a damaged AREA.DAT ends the run
  }
  return 0;
}
