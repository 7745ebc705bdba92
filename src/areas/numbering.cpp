#include "areas/numbering.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "areas/area_classes.h"
#include "platform/free_memory.h"
#include "platform/text.h"

namespace varno {

namespace {

constexpr std::int32_t kCounterLimit = 10000;

// What expanding a template takes, worked out once for the run of areas that
// share it: most templates hold no tag, and then only the group goes in. (The
// plan as made is that of the empty template.)
struct TemplatePlan {
  std::string numberTemplate;
  bool holdsTag = false;  // "%T" or "%t"
  std::size_t groupAt = std::string::npos;
};

// The counter state, carried from one area to the next within the run. Every
// number below a prefix's next counter is taken (the counter passes only numbers
// that are taken or that it gives, and nothing is freed while numbering runs), so
// a prefix that comes back resumes there instead of stepping over them again.
struct NumberingState {
  std::unordered_map<std::string, std::int32_t> nextCounter;
  std::int32_t numbersAdded = 0;
  std::int32_t visited = 0;
  bool allNamed = true;
  TemplatePlan plan;
  std::string prefix;  // of the area being named
  std::string name;    // the name it gets
  // The last prefix numbered with a counter and its counter: areas in a row
  // mostly share one.
  std::string lastPrefix;
  std::int32_t* lastCounter = nullptr;
  std::span<const std::string> configFiles;
};

// Appends the counter in decimal, with a "0" in front when it has one digit.
void appendCounter(std::string& text, std::int32_t counter) {
  char digits[12];
  const char* const end = std::to_chars(digits, digits + sizeof digits, counter).ptr;
  if (end - digits == 1) text += '0';
  text.append(digits, static_cast<std::size_t>(end - digits));
}

std::string abbreviatedTag(std::string_view tag) {
  std::string abbreviation;
  for (char c : toUpperAscii(tag)) {
    if (std::string_view("AEIOU_-.").find(c) == std::string_view::npos) abbreviation += c;
  }
  return abbreviation;
}

void expandPrefix(const AreaRecord& area, TemplatePlan& plan, std::string& prefix) {
  const std::string& numberTemplate = area.numberTemplate();
  if (plan.numberTemplate != numberTemplate) {
    plan.numberTemplate = numberTemplate;
    plan.holdsTag = numberTemplate.find("%T") != std::string::npos || numberTemplate.find("%t") != std::string::npos;
    plan.groupAt = numberTemplate.find("%g");
  }
  prefix = numberTemplate;
  if (!plan.holdsTag) {
    if (plan.groupAt != std::string::npos) prefix.replace(plan.groupAt, 2, area.group());
    return;
  }
  replaceFirst(prefix, "%T", area.tag());
  if (prefix.find("%t") != std::string::npos) replaceFirst(prefix, "%t", abbreviatedTag(area.tag()));
  replaceFirst(prefix, "%g", area.group());
}

// Gives the area its new name in state.name; false when its prefix has no
// number left (reported).
bool newName(Console& console, AreaStore& store, NumberingState& state, const AreaRecord& area) {
  std::string& prefix = state.prefix;
  std::string& name = state.name;
  expandPrefix(area, state.plan, prefix);
  std::size_t counterAt = prefix.find("%#");
  if (counterAt == std::string::npos) {
    if (!store.nameExists(prefix)) {
      name = prefix;
      return true;
    }
    counterAt = prefix.size();
    prefix += "%#";
  }
  if (!state.lastCounter || prefix != state.lastPrefix) {
    state.lastCounter = &state.nextCounter.try_emplace(prefix, 1).first->second;
    state.lastPrefix = prefix;
  }
  std::int32_t& counter = *state.lastCounter;
  for (;; ++counter) {
    if (counter >= kCounterLimit) {
      console.errOwnLine(areaPlace(state.configFiles, area) + ": no area number left for " + prefix +
                         " (all 9999 are taken)");
      console.outLine("ERROR : Area number exceeds 10,000 per group.");
      state.allNamed = false;
      return false;
    }
    name.assign(prefix, 0, counterAt);
    appendCounter(name, counter);
    name.append(prefix, counterAt + 2);
    if (!store.nameExists(name)) {
      ++counter;
      return true;
    }
  }
}

// Whether the area gets a name (in state.name).
bool numberArea(Console& console, AreaStore& store, NumberingState& state, const AreaRecord& area) {
  bool named = false;
  if (area.name().empty() && isServedByMaximus(area)) {
    ++state.numbersAdded;
    named = newName(console, store, state, area);
  }
  if (state.visited++ % 25 != 0) {
    console.meter().tick("  Memory ", freeMemoryK(), "K  Numbers ", state.numbersAdded, state.numbersAdded % 5 == 0);
  }
  return named;
}

}  // namespace

bool numberAreas(Console& console, AreaStore& store, std::span<const std::string> configFiles, NamesGiven given,
                 const std::function<void(const AreaRecord&)>& alongside) {
  NumberingState state;
  state.configFiles = configFiles;
  console.outLine("<Area Numbering> ");
  // A walk that reads what a name is made of; a name given is stored (or only
  // entered in the index) right away, before the next area asks for one.
  constexpr std::uint16_t kTexts = StoredTexts::Name | StoredTexts::Tag | StoredTexts::Group | StoredTexts::NumberTemplate;
  store.forEachReading(kTexts, [&](const AreaRecord& area) {
    if (numberArea(console, store, state, area)) {
      if (given == NamesGiven::Stored) {
        store.storeName(area.recordNo(), state.name);
      } else {
        store.enterName(state.name, area.recordNo());
      }
    }
    if (alongside) alongside(area);
  });
  console.meter().finish();
  console.out(state.numbersAdded);
  console.outLine(" area numbers added.                 ");
  return state.allNamed;
}

}  // namespace varno
