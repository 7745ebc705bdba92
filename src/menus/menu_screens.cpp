#include "menus/menu_screens.h"

#include <algorithm>
#include <bit>
#include <vector>


namespace varno {

namespace {

constexpr PrivLevel kSysopLevel = 10;  // Hidden, above it, never gets a screen

// The keys in use, lowest bit (first in key-table order) first.
std::vector<KeySet> keyBits(KeySet keys) {
  std::vector<KeySet> bits;
  for (KeySet rest = keys; rest != 0; rest &= rest - 1) bits.push_back(rest & -rest);
  return bits;
}

// Every subset of the keys from `next` on added to `taken`, each key taken before
// it is left out; a subset never holds two exclusive keys.
void addKeySubsets(std::vector<MenuScreen>& screens, PrivLevel level, const std::vector<KeySet>& keys,
                   std::size_t next, KeySet taken, KeySet exclusive) {
  if (next == keys.size()) {
    screens.push_back({level, taken, POrd2Tag(level) + KSet2Tags(taken)});
    return;
  }
  const KeySet key = keys[next];
  if ((taken & exclusive) == 0 || (key & exclusive) == 0) {
    addKeySubsets(screens, level, keys, next + 1, taken | key, exclusive);
  }
  addKeySubsets(screens, level, keys, next + 1, taken, exclusive);
}

bool levelUsed(std::string_view usedLevels, PrivLevel level) {
  return usedLevels.find(POrd2Tag(level)) != std::string_view::npos;
}

}  // namespace

std::vector<MenuScreen> menuScreens(std::string_view usedLevels, KeySet usedKeys, KeySet exclusiveKeys) {
  std::vector<MenuScreen> screens;
  const std::vector<KeySet> keys = keyBits(usedKeys);
  for (PrivLevel level = kSysopLevel; level >= 0; --level) {
    if (levelUsed(usedLevels, level)) addKeySubsets(screens, level, keys, 0, 0, exclusiveKeys);
  }
  return screens;
}

std::uint64_t screenCount(std::string_view usedLevels, KeySet usedKeys, KeySet exclusiveKeys) {
  const int keys = std::popcount(usedKeys);
  const int exclusive = std::popcount(usedKeys & exclusiveKeys);
  std::uint64_t levels = 0;
  for (PrivLevel level = kSysopLevel; level >= 0; --level) {
    if (levelUsed(usedLevels, level)) ++levels;
  }
  return levels * (std::uint64_t{1} << (keys - exclusive)) * static_cast<std::uint64_t>(exclusive + 1);
}

bool isOpenTo(PrivLevel level, KeySet keys, const MenuScreen& screen) {
  return (keys & screen.keys) == keys && level <= screen.level;
}

void writeJumpLines(const std::vector<MenuScreen>& screens, OutputFile& out) {
  for (const MenuScreen& screen : screens) {
    std::string line = "[GE ";
    line += screen.label.front();
    line += ']';
    // The display compiler needs the blank between the keys and the jump.
    if (screen.keys != 0) line += "[ifkey]" + screen.label.substr(1) + " ";
    line += "[goto !" + screen.label + "]";
    out.writeLine(line);
  }
}

void writeScreens(Console& console, const MenuTemplate& menuTemplate, OutputFile& out,
                  const std::vector<MenuScreen>& screens, const MenuList& list) {
  std::int32_t screenNumber = 0;
  MenuItem item;
  for (const MenuScreen& screen : screens) {
    MenuList::ScreenReader reader =
        list.readFor([&screen](PrivLevel level, KeySet keys) { return isOpenTo(level, keys, screen); });
    writeScreen(console, menuTemplate, out, screen, ++screenNumber,
                [&]() -> const TokenViews* { return reader.next(item) ? &item.values : nullptr; });
  }
}

void writeScreen(Console& console, const MenuTemplate& menuTemplate, OutputFile& out, const MenuScreen& screen,
                 std::int32_t screenNumber, const std::function<const TokenViews*()>& nextArea) {
  static const TokenViews kBlankValues{};  // past the end of the list: every field blank
  out.write("[/!" + screen.label + "]");
  // Another cycle starts while an area is left; the list is read as it goes.
  const TokenViews* upcoming = nextArea();
  std::int32_t taken = 0;
  std::vector<LineExpander> lines(menuTemplate.body.size());
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i].reset(menuTemplate.body[i]);
  while (upcoming != nullptr) {
    const std::int32_t takenBefore = taken;
    for (LineExpander& line : lines) {
      line.restart();
      while (line.hasToken()) {
        ++taken;
        if (taken % 5 == 0) console.meter().tick("  Screens ", screenNumber, " Areas ", taken, true);
        if (upcoming != nullptr) {
          line.pass(*upcoming);
          upcoming = nextArea();
        } else {
          line.pass(kBlankValues);
        }
      }
      out.writeLine(line.line());
    }
    // A body without a single token takes no area: once is enough.
    if (taken == takenBefore) break;
  }
  out.writeLine("[goto !footer]");
  console.meter().finish();
}

}  // namespace varno
