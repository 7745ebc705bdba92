#include "areas/numbering.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "areas/area_classes.h"
#include "platform/free_memory.h"
#include "platform/text.h"

namespace varno {

namespace {

constexpr std::int32_t kCounterLimit = 10000;

// The counter state, carried from one area to the next within the run. Every
// number below a prefix's next counter is taken (the counter passes only numbers
// that are taken or that it gives, and nothing is freed while numbering runs), so
// a prefix that comes back resumes there instead of stepping over them again.
struct NumberingState {
  std::unordered_map<std::string, std::int32_t> nextCounter;
  std::int32_t numbersAdded = 0;
  std::int32_t visited = 0;
  bool allNamed = true;
  std::string prefix;  // of the area being named
  std::span<const std::string> configFiles;
};

std::string counterText(std::int32_t counter) {
  std::string text = std::to_string(counter);
  return text.size() == 1 ? "0" + text : text;
}

std::string abbreviatedTag(std::string_view tag) {
  std::string abbreviation;
  for (char c : toUpperAscii(tag)) {
    if (std::string_view("AEIOU_-.").find(c) == std::string_view::npos) abbreviation += c;
  }
  return abbreviation;
}

void expandPrefix(const AreaRecord& area, std::string& prefix) {
  prefix = area.numberTemplate();
  replaceFirst(prefix, "%T", area.tag());
  if (prefix.find("%t") != std::string::npos) replaceFirst(prefix, "%t", abbreviatedTag(area.tag()));
  replaceFirst(prefix, "%g", area.group());
}

// The area's new name; nothing when its prefix has no number left (reported).
std::optional<std::string> newName(Console& console, AreaStore& store, NumberingState& state, const AreaRecord& area) {
  std::string& prefix = state.prefix;
  expandPrefix(area, prefix);
  if (prefix.find("%#") == std::string::npos) {
    if (!store.nameExists(prefix)) return prefix;
    prefix += "%#";
  }
  std::int32_t& counter = state.nextCounter.try_emplace(prefix, 1).first->second;
  for (;; ++counter) {
    if (counter >= kCounterLimit) {
      console.errOwnLine(areaPlace(state.configFiles, area) + ": no area number left for " + prefix +
                         " (all 9999 are taken)");
      console.outLine("ERROR : Area number exceeds 10,000 per group.");
      state.allNamed = false;
      return std::nullopt;
    }
    std::string name = prefix;
    replaceFirst(name, "%#", counterText(counter));
    if (!store.nameExists(name)) {
      ++counter;
      return name;
    }
  }
}

// The name the area gets, if it gets one.
std::optional<std::string> numberArea(Console& console, AreaStore& store, NumberingState& state,
                                      const AreaRecord& area) {
  std::optional<std::string> name;
  if (area.name().empty() && isServedByMaximus(area)) {
    ++state.numbersAdded;
    name = newName(console, store, state, area);
  }
  if (state.visited++ % 25 != 0) {
    console.meter().tick("  Memory ", freeMemoryK(), "K  Numbers ", state.numbersAdded, state.numbersAdded % 5 == 0);
  }
  return name;
}

}  // namespace

bool numberAreas(Console& console, AreaStore& store, std::span<const std::string> configFiles, NamesGiven given) {
  NumberingState state;
  state.configFiles = configFiles;
  console.outLine("<Area Numbering> ");
  if (given == NamesGiven::Stored) {
    store.forEach([&](AreaRecord& area) {
      if (auto name = numberArea(console, store, state, area)) area.setName(*name);
    });
  } else {
    // Nothing is written: a walk that reads what a name is made of.
    constexpr std::uint16_t kTexts =
        StoredTexts::Name | StoredTexts::Tag | StoredTexts::Group | StoredTexts::NumberTemplate;
    store.forEachReading(kTexts, [&](const AreaRecord& area) {
      if (auto name = numberArea(console, store, state, area)) store.enterName(*name, area.recordNo());
    });
  }
  console.meter().finish();
  console.out(state.numbersAdded);
  console.outLine(" area numbers added.                 ");
  return state.allNamed;
}

}  // namespace varno
