/*
 * Turns configuration lines into area records and run settings. defineArea closes the pending
 * run.currentArea, committing it to the store or discarding it, then fills it from the line's tag,
 * path, options and node words. commitCurrentArea hands the finished record to the store and
 * resets the current one from run.areaTemplate. addAddress and setDefaultOrigin fill run.settings.
 * A -P option looks its address up in run.settings.addresses when the area line is read, so only
 * addresses added before that line can match.
 */
#include "driver/area_lines.h"

#include <algorithm>
#include <limits>

#include "areas/area_classes.h"
#include "platform/free_memory.h"
#include "platform/text.h"

namespace varno {

namespace {

// Out-of-range values are pinned to the limits, so 70000 becomes 32767.
std::int16_t toInt16(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

// One option word of an area line, in any letter case; anything else is ignored.
void applyAreaOption(const RunSettings& settings, AreaRecord& area, std::string_view option) {
  if (option.starts_with("-$")) {
    area.setFlag(AreaFlags::SquishFormat, true);
    // "-$D30" gives a Squish area with 30 renum days; "-$M" sets the maximum instead.
    if (startsWithUpperAscii(option, "-$D")) area.setRenum(toInt16(leadingInteger(textAfter(option, 3))), 0);
    if (startsWithUpperAscii(option, "-$M")) area.setRenum(0, toInt16(leadingInteger(textAfter(option, 3))));
  } else if (option.starts_with("-0")) {
    area.setFlag(AreaFlags::PassThru, true);
  } else if (startsWithUpperAscii(option, "-S")) {
    area.setFlag(AreaFlags::Priv, false);
  } else if (startsWithUpperAscii(option, "-P")) {
    // An unknown address stores -1, which primaryAddress later writes as ".".
    area.setOrigin(addressPosition(settings, textAfter(option, 2)), "");
  }
}

std::uint32_t kindFlag(AreaKind kind) {
  switch (kind) {
    case AreaKind::Echo:
      return AreaFlags::Echo;
    case AreaKind::Net:
      return AreaFlags::Net;
    case AreaKind::Bad:
      return AreaFlags::Bad;
    case AreaKind::Local:
      break;
  }
  // Local sets no kind flag, so setFlag is called with a zero mask.
  return 0;
}

}  // namespace

std::int16_t addressPosition(const RunSettings& settings, std::string_view address) {
  const auto& list = settings.addresses;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (equalsIgnoringCaseAscii(list[i], address)) return static_cast<std::int16_t>(i);
  }
  return -1;
}

void commitCurrentArea(Run& run) {
  // An empty tag means no area is pending, so nothing is committed or counted.
  if (run.currentArea.tag().empty()) return;
  // The tick comes before the count rises, so it fires on the 1st, 11th, 21st area and so on.
  if (run.areasRead % 10 == 0) run.console.meter().tick("  Memory ", freeMemoryK(), "K  Areas ", run.areasRead, true);
  ++run.areasRead;
  if (isMaximusArea(run.currentArea)) ++run.maximusAreas;
  run.store.commit(run.currentArea);
  run.currentArea.resetFrom(run.areaTemplate);
}

void discardCurrentArea(Run& run) {
  run.store.release(std::move(run.currentArea));
  run.currentArea = AreaRecord::fromTemplate(run.areaTemplate);
}

void defineArea(Run& run, WordReader& words, AreaKind kind) {
  const std::string_view tag = words.next();
  // A repeated tag replaces the pending definition, and an empty pending tag means there is
  // nothing to keep.
  if (tag == run.currentArea.tag() || run.currentArea.tag().empty()) {
    discardCurrentArea(run);
  } else {
    commitCurrentArea(run);
  }
  AreaRecord& area = run.currentArea;
  const auto fileIndex = static_cast<std::uint16_t>(
      std::min<std::size_t>(run.settings.configFiles.size() - 1, std::numeric_limits<std::uint16_t>::max()));
  area.setDefinedAt(fileIndex, static_cast<std::uint32_t>(run.lineNumber));
  area.setFlag(kindFlag(kind), true);
  area.setTag(tag);
  area.setPath(words.next());

  std::string_view word = words.next();
  // Option words follow the path directly, and the first word not starting with '-' begins the
  // node list.
  while (!word.empty() && word.front() == '-') {
    applyAreaOption(run.settings, area, word);
    word = words.next();
  }
  // The first node as the tosser writes it, upper-cased; the others as they stand.
  area.setNodeList("");
  if (!word.empty()) area.appendNode(word, true);
  for (std::string_view node = words.next(); !node.empty(); node = words.next()) area.appendNode(node);
}

void addAddress(Run& run, WordReader& words) {
  run.settings.addresses.emplace_back(trimBlanks(words.next()));
}

void setDefaultOrigin(Run& run, const WordReader& words) {
  run.settings.defaultOrigin = std::string(trimBlanks(words.rest()));
}

}  // namespace varno
