// The menu template and line expansion: the input as MENU.TPL, read, then one
// screen written over a few stored areas into a menu file that is thrown away.
#include "fuzz_support.h"
#include "menus/menu_screens.h"
#include "menus/menu_template.h"
#include "platform/output_file.h"

using namespace varno;

namespace {

std::vector<AreaRecord> storedAreas() {
  std::vector<AreaRecord> areas = fuzz::sampleAreas({"FIDOTEST", "SYSOP_LOCAL", "NET.SYSOP", "PERCENT"});
  areas[0].setDescription("Tests of software and links", DescPriority::MaxArea);
  areas[0].setGroup("E");
  areas[0].setRenum(30, 500);
  areas[1].setDescription("Sysop's private corner, with a description longer than any column of a menu",
                          DescPriority::MaxArea);
  // Fields that hold tokens themselves: a line they are put into has more to expand.
  areas[3].setName("%n-%!");
  areas[3].setDescription("100% %i--- %@ %T-%$-%g^", DescPriority::MaxArea);
  return areas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::scratchFolder();
  AreaStore& store = fuzz::storeHolding(storedAreas);
  const std::string path = fuzz::writeScratchFile("MENU.TPL", fuzz::asText(data, size));
  MenuTemplate menuTemplate;
  try {
    menuTemplate = readMenuTemplate(path);
  } catch (const RunError& error) {
    fuzz::checkRunError(error);  // no token, or unreadable: the run ends there
    return 0;
  }
  OutputFile out;
  if (!out.open(fuzz::scratchFolder() + "/MSGAREA.BBS", OutputFile::Mode::Replace)) __builtin_trap();
  const MenuScreen screen{10, 0, "S"};
  // The input's first byte picks how many of the areas the screen lists.
  std::vector<std::int32_t> areas;
  const std::int32_t count = size == 0 ? 0 : data[0] % (store.areaCount() + 1);
  for (std::int32_t recordNo = 1; recordNo <= count; ++recordNo) areas.push_back(recordNo);
  writeScreen(fuzz::quietConsole(), menuTemplate, store, out, screen, 1, areas);
  return 0;  // unfinished, the menu file is discarded
}
