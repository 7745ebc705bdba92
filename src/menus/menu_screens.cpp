#include "menus/menu_screens.h"

#include <algorithm>
#include <bit>

#include "driver/progress_meter.h"
#include "menus/line_expansion.h"
#include "platform/word_reader.h"

namespace varno {

namespace {

constexpr PrivLevel kSysopLevel = 10;  // Hidden, above it, never gets a screen

// Every subset of `rest` added to `taken`, each key taken before it is left out;
// a subset never holds two exclusive keys.
void enumerateScreens(MenuRun& run, const std::string& taken, std::string_view rest, char levelLetter) {
  if (rest.empty()) {
    run.screenNames += levelLetter;
    run.screenNames += taken;
    run.screenNames += ' ';
    return;
  }
  const char key = rest.front();
  const std::string_view others = rest.substr(1);
  const bool takenHasExclusive = (KTags2Set(taken) & run.exclusiveKeys) != 0;
  const bool keyIsExclusive = (KOrd2B(KTag2Ord(key)) & run.exclusiveKeys) != 0;
  if (!takenHasExclusive || !keyIsExclusive) {
    enumerateScreens(run, taken + key, others, levelLetter);
  }
  enumerateScreens(run, taken, others, levelLetter);
}

void tickScreen(std::int32_t screenNumber, std::int32_t count) {
  progressMeter().tick("  Screens ", screenNumber, " Areas ", count, true);
}

bool isListed(const AreaRecord& area, PrivLevel level, KeySet keys) {
  return (area.keys() & keys) == area.keys() && area.privLevel() <= level && !area.has(AreaFlags::PassThru) &&
         !area.has(AreaFlags::NoMax);
}

}  // namespace

bool compareMenuNames(std::string_view a, std::string_view b, bool numerical) {
  if (numerical && a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void buildScreenNames(MenuRun& run) {
  run.screenNames.clear();
  const std::string usedKeys = KSet2Tags(run.usedKeys);
  for (PrivLevel level = kSysopLevel; level >= 0; --level) {
    const char letter = POrd2Tag(level);
    if (run.usedLevels.find(letter) != std::string::npos) enumerateScreens(run, "", usedKeys, letter);
  }
}

std::uint64_t screenCount(const MenuRun& run) {
  const int keys = std::popcount(run.usedKeys);
  const int exclusive = std::popcount(run.usedKeys & run.exclusiveKeys);
  std::uint64_t levels = 0;
  for (PrivLevel level = kSysopLevel; level >= 0; --level) {
    if (run.usedLevels.find(POrd2Tag(level)) != std::string::npos) ++levels;
  }
  return levels * (std::uint64_t{1} << (keys - exclusive)) * static_cast<std::uint64_t>(exclusive + 1);
}

void writeJumpLines(const MenuRun& run, OutputFile& out) {
  WordReader names(run.screenNames);
  for (std::string_view name = names.next(); !name.empty(); name = names.next()) {
    std::string line = "[GE ";
    line += name.front();
    line += ']';
    // The display compiler needs the blank between the keys and the jump.
    if (name.size() > 1) line += "[ifkey]" + std::string(name.substr(1)) + " ";
    line += "[goto !" + std::string(name) + "]";
    out.writeLine(line);
  }
}

void writeScreens(MenuRun& run, AreaStore& store, OutputFile& out) {
  run.screenNumber = 0;
  WordReader names(run.screenNames);
  for (std::string_view name = names.next(); !name.empty(); name = names.next()) {
    const PrivLevel level = PTag2Ord(name.front());
    const KeySet keys = KTags2Set(name.substr(1));
    ++run.screenNumber;
    const std::vector<std::string> listed = collectScreenAreas(run, store, level, keys);
    writeScreen(run, store, out, name, listed);
  }
}

std::vector<std::string> collectScreenAreas(const MenuRun& run, AreaStore& store, PrivLevel level, KeySet keys) {
  std::vector<std::string> names;
  std::int32_t visits = 0;
  store.forEach([&](AreaRecord& area) {
    if (isListed(area, level, keys)) names.push_back(area.name());
    if (visits % 5 == 0) tickScreen(run.screenNumber, visits + 1);
    ++visits;
  });
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return compareMenuNames(a, b, run.numerical);
  });
  return names;
}

void writeScreen(const MenuRun& run, AreaStore& store, OutputFile& out, std::string_view screenName,
                 const std::vector<std::string>& names) {
  static const TokenValues kBlankValues{};  // past the end of the list: every field blank
  out.write("[/!" + std::string(screenName) + "]");
  const std::size_t size = names.size();
  std::size_t taken = 0;
  while (taken < size) {
    const std::size_t takenBefore = taken;
    for (const std::string& bodyLine : run.menuTemplate.body) {
      std::string line = bodyLine;
      while (containsToken(line)) {
        ++taken;
        std::optional<AreaRecord> area;
        if (taken <= size) area = store.findByName(names[taken - 1]);
        if (taken % 5 == 0) tickScreen(run.screenNumber, static_cast<std::int32_t>(taken));
        if (area) {
          expandLinePass(*area, line);
          store.release(std::move(*area));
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
  progressMeter().finish();
}

}  // namespace varno
