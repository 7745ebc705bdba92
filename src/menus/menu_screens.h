// The screens of the menu file: one per privilege level and key combination in
// use, each listing the areas open to it, and the jump block that leads to them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "areas/levels_and_keys.h"
#include "menus/line_expansion.h"
#include "menus/menu_list.h"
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

// The screens for the levels and keys in use, Sysop down to Twit (never Hidden):
// each level's key subsets with every key taken before it is left out, and never
// two exclusive keys in one screen.
std::vector<MenuScreen> menuScreens(std::string_view usedLevels, KeySet usedKeys, KeySet exclusiveKeys);
// How many screens menuScreens would make; it doubles with every key that is not
// exclusive, so many keys make a menu no one could use or wait for.
std::uint64_t screenCount(std::string_view usedLevels, KeySet usedKeys, KeySet exclusiveKeys);
inline constexpr std::uint64_t kMaxScreens = 65536;

// Whether the screen lists an area of this level and keys: its level is not
// above the screen's and all its keys are among the screen's keys.
bool isOpenTo(PrivLevel level, KeySet keys, const MenuScreen& screen);

void writeJumpLines(const std::vector<MenuScreen>& screens, OutputFile& out);

// The screen's label, then cycles over the body lines, each token taking the
// next area from `nextArea` (null once there is none) and the last cycle
// completed with blank fields, and the jump to the footer.
void writeScreen(Console& console, const MenuTemplate& menuTemplate, OutputFile& out, const MenuScreen& screen,
                 std::int32_t screenNumber, const std::function<const TokenViews*()>& nextArea);

// Every screen in turn, each over the areas of the list open to it.
void writeScreens(Console& console, const MenuTemplate& menuTemplate, OutputFile& out,
                  const std::vector<MenuScreen>& screens, const MenuList& list);

}  // namespace varno
