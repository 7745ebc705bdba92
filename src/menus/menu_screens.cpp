#include "menus/menu_screens.h"

#include <algorithm>
#include <bit>

#include "menus/line_expansion.h"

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

bool compareMenuNames(std::string_view a, std::string_view b, bool numerical) {
  if (numerical && a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void sortMenuEntries(std::vector<MenuEntry>& entries, bool numerical) {
  std::stable_sort(entries.begin(), entries.end(), [numerical](const MenuEntry& a, const MenuEntry& b) {
    return compareMenuNames(a.name, b.name, numerical);
  });
}

bool isOpenTo(const MenuEntry& entry, const MenuScreen& screen) {
  return (entry.keys & screen.keys) == entry.keys && entry.level <= screen.level;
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

void writeScreens(Console& console, const MenuTemplate& menuTemplate, AreaStore& store, OutputFile& out,
                  const std::vector<MenuScreen>& screens, const std::vector<MenuEntry>& sortedEntries) {
  std::int32_t screenNumber = 0;
  std::vector<std::int32_t> listed;
  for (const MenuScreen& screen : screens) {
    ++screenNumber;
    listed.clear();
    for (const MenuEntry& entry : sortedEntries) {
      if (isOpenTo(entry, screen)) listed.push_back(entry.recordNo);
    }
    writeScreen(console, menuTemplate, store, out, screen, screenNumber, listed);
  }
}

void writeScreen(Console& console, const MenuTemplate& menuTemplate, AreaStore& store, OutputFile& out,
                 const MenuScreen& screen, std::int32_t screenNumber, const std::vector<std::int32_t>& areas) {
  static const TokenValues kBlankValues{};  // past the end of the list: every field blank
  out.write("[/!" + screen.label + "]");
  const std::size_t size = areas.size();
  std::size_t taken = 0;
  while (taken < size) {
    const std::size_t takenBefore = taken;
    for (const std::string& bodyLine : menuTemplate.body) {
      std::string line = bodyLine;
      while (containsToken(line)) {
        ++taken;
        if (taken % 5 == 0) {
          console.meter().tick("  Screens ", screenNumber, " Areas ", static_cast<std::int32_t>(taken), true);
        }
        if (taken <= size) {
          expandLinePass(store.load(areas[taken - 1]), line);
        } else {
          expandLinePass(kBlankValues, line);
        }
      }
      out.writeLine(line);
    }
    // A body without a single token takes no area: once is enough.
    if (taken == takenBefore) break;
  }
  out.writeLine("[goto !footer]");
  console.meter().finish();
}

}  // namespace varno
