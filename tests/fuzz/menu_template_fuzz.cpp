// The menu template and line expansion: the input as MENU.TPL, read, then one
// screen written over a few areas into a menu file that is thrown away.
#include "fuzz_support.h"
#include "menus/line_expansion.h"
#include "menus/menu_screens.h"
#include "menus/menu_template.h"
#include "platform/output_file.h"

using namespace varno;

namespace {

std::vector<TokenValues> areaValues() {
  std::vector<AreaRecord> areas = fuzz::sampleAreas({"FIDOTEST", "SYSOP_LOCAL", "NET.SYSOP", "PERCENT"});
  areas[0].setDescription("Tests of software and links", DescPriority::MaxArea);
  areas[0].setGroup("E");
  areas[0].setRenum(30, 500);
  areas[1].setDescription("Sysop's private corner, with a description longer than any column of a menu",
                          DescPriority::MaxArea);
  // Fields that hold tokens themselves: a line they are put into has more to expand.
  areas[3].setName("%n-%!");
  areas[3].setDescription("100% %i--- %@ %T-%$-%g^", DescPriority::MaxArea);
  std::vector<TokenValues> values;
  for (const AreaRecord& area : areas) values.push_back(tokenValuesOf(area));
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::scratchFolder();
  static const std::vector<TokenValues> values = areaValues();
  static const std::vector<TokenViews> views = [] {
    std::vector<TokenViews> all;
    for (const TokenValues& area : values) all.push_back(viewsOf(area));
    return all;
  }();
  const std::string path = fuzz::writeScratchFile("MENU.TPL", fuzz::asText(data, size));
  MenuTemplate menuTemplate;
  try {
    menuTemplate = readMenuTemplate(fuzz::quietConsole(), path, "SQUISH.CFG:1");
  } catch (const RunError& error) {
    fuzz::checkRunError(error);  // no token, or unreadable: the run ends there
    return 0;
  }
  OutputFile out;
  if (!out.open(fuzz::scratchFolder() + "/MSGAREA.BBS", OutputFile::Mode::Replace)) __builtin_trap();
  const MenuScreen screen{10, 0, "S"};
  // The input's first byte picks how many of the areas the screen lists.
  const std::size_t count = size == 0 ? 0 : data[0] % (values.size() + 1);
  std::size_t next = 0;
  writeScreen(fuzz::quietConsole(), menuTemplate, out, screen, 1,
              [&]() -> const TokenViews* { return next < count ? &views[next++] : nullptr; });
  return 0;  // unfinished, the menu file is discarded
}
