#include "areas/numbering.h"

#include "driver/console.h"
#include "driver/progress_meter.h"
#include "platform/text.h"

namespace varno {

namespace {

constexpr std::int32_t kCounterLimit = 10000;

std::string counterText(std::int32_t counter) {
  std::string text = std::to_string(counter);
  return text.size() == 1 ? "0" + text : text;
}

}  // namespace

std::string abbreviatedTag(std::string_view tag) {
  std::string abbreviation;
  for (char c : toUpperAscii(tag)) {
    if (std::string_view("AEIOU_-.").find(c) == std::string_view::npos) abbreviation += c;
  }
  return abbreviation;
}

std::string expandPrefix(const AreaRecord& area) {
  std::string prefix = area.numberTemplate();
  replaceFirst(prefix, "%T", area.tag());
  replaceFirst(prefix, "%t", abbreviatedTag(area.tag()));
  replaceFirst(prefix, "%g", area.group());
  return prefix;
}

void assignName(AreaStore& store, NumberingState& state, AreaRecord& area) {
  std::string prefix = expandPrefix(area);
  if (prefix.find("%#") == std::string::npos) {
    if (!store.nameExists(prefix)) {
      area.setName(prefix);
      return;
    }
    prefix += "%#";
  }
  if (prefix == state.lastPrefix) {
    ++state.counter;
  } else {
    state.lastPrefix = prefix;
    state.counter = 1;
  }
  for (;; ++state.counter) {
    if (state.counter >= kCounterLimit) {
      console().out("ERROR : Area number exceeds 10,000 per group.");
      return;
    }
    std::string name = prefix;
    replaceFirst(name, "%#", counterText(state.counter));
    if (!store.nameExists(name)) {
      area.setName(std::move(name));
      return;
    }
  }
}

void numberArea(AreaStore& store, NumberingState& state, AreaRecord& area) {
  if (area.name().empty() && !area.has(AreaFlags::NoMax) && !area.has(AreaFlags::PassThru)) {
    ++state.numbersAdded;
    assignName(store, state, area);
  }
  if (state.visited++ % 25 != 0) {
    progressMeter().tick("  Memory ", freeMemoryK(), "K  Numbers ", state.numbersAdded, state.numbersAdded % 5 == 0);
  }
}

void numberAreas(AreaStore& store) {
  NumberingState state;
  console().outLine("<Area Numbering> ");
  store.forEach([&](AreaRecord& area) { numberArea(store, state, area); });
  progressMeter().finish();
  console().out(state.numbersAdded);
  console().outLine(" area numbers added.                 ");
}

}  // namespace varno
