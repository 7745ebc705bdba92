// The screens of the menu file: one per privilege level and key combination in
// use, each listing the areas open to it, and the jump block that leads to them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_store.h"
#include "areas/levels_and_keys.h"
#include "menus/menu_template.h"
#include "platform/output_file.h"

namespace varno {

struct MenuRun {
  MenuTemplate menuTemplate;
  bool numerical = false;
  std::string usedLevels;  // level letters in order of first appearance
  KeySet usedKeys = 0;
  KeySet exclusiveKeys = 0;  // a screen holds at most one of these
  std::string screenNames;   // each name followed by one blank
  std::int32_t screenNumber = 0;
};

// Level letter and keys of every screen, Sysop down to Twit (never Hidden), each
// level's key subsets with every key taken before it is left out.
void buildScreenNames(MenuRun& run);
// How many screens buildScreenNames would make; it doubles with every key that
// is not exclusive, so many keys make a menu no one could use or wait for.
std::uint64_t screenCount(const MenuRun& run);
inline constexpr std::uint64_t kMaxScreens = 65536;

void writeJumpLines(const MenuRun& run, OutputFile& out);
void writeScreens(MenuRun& run, AreaStore& store, OutputFile& out);

// The names of the Maximus areas open to the level and keys, in menu order.
std::vector<std::string> collectScreenAreas(const MenuRun& run, AreaStore& store, PrivLevel level, KeySet keys);

// The screen's label, its body cycles (the last one completed with blank
// fields) and the jump to the footer.
void writeScreen(const MenuRun& run, AreaStore& store, OutputFile& out, std::string_view screenName,
                 const std::vector<std::string>& names);

// Byte order; with `numerical`, shorter names first and byte order among names
// of one length.
bool compareMenuNames(std::string_view a, std::string_view b, bool numerical);

}  // namespace varno
