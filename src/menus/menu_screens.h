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
#include "platform/console.h"
#include "platform/output_file.h"

namespace varno {

// One screen: the level and keys it is for, and its label (the level letter and
// the keys, as in "N1A"), which the jump block and the screen itself carry.
struct MenuScreen {
  PrivLevel level = 0;
  KeySet keys = 0;
  std::string label;
};

// An area the menu may list, as the survey found it: what the screens select and
// sort on, and where to load the rest from.
struct MenuEntry {
  std::int32_t recordNo = 0;
  PrivLevel level = 0;
  KeySet keys = 0;
  std::string name;
};

// The screens for the levels and keys in use, Sysop down to Twit (never Hidden):
// each level's key subsets with every key taken before it is left out, and never
// two exclusive keys in one screen.
std::vector<MenuScreen> menuScreens(std::string_view usedLevels, KeySet usedKeys, KeySet exclusiveKeys);
// How many screens menuScreens would make; it doubles with every key that is not
// exclusive, so many keys make a menu no one could use or wait for.
std::uint64_t screenCount(std::string_view usedLevels, KeySet usedKeys, KeySet exclusiveKeys);
inline constexpr std::uint64_t kMaxScreens = 65536;

// Menu order: byte order of the names; with `numerical`, shorter names first.
// Areas of equal names keep their store order.
void sortMenuEntries(std::vector<MenuEntry>& entries, bool numerical);
bool compareMenuNames(std::string_view a, std::string_view b, bool numerical);

// Whether the screen lists the area: its level is not above the screen's and
// all its keys are among the screen's keys.
bool isOpenTo(const MenuEntry& entry, const MenuScreen& screen);

void writeJumpLines(const std::vector<MenuScreen>& screens, OutputFile& out);

// The screen's label, its body cycles over the areas (loaded by record number;
// the last cycle is completed with blank fields) and the jump to the footer.
void writeScreen(Console& console, const MenuTemplate& menuTemplate, AreaStore& store, OutputFile& out,
                 const MenuScreen& screen, std::int32_t screenNumber, const std::vector<std::int32_t>& areas);

// Every screen in turn, each with the entries (in menu order) open to it.
void writeScreens(Console& console, const MenuTemplate& menuTemplate, AreaStore& store, OutputFile& out,
                  const std::vector<MenuScreen>& screens, const std::vector<MenuEntry>& sortedEntries);

}  // namespace varno
