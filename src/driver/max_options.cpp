/*
 * Applies the per-area option directives to an AreaRecord: either the area being defined or the
 * template later areas start from. Each option text is normalised first. applyMaxOption then
 * treats MSGACCESS and ORIGIN by their first word, the fixed flag phrases through kFlagOptions,
 * and keeps anything else as an extra line. undoMaxOption reverses an option on the template
 * through kUndoOptions or by removing the matching extra line. The directive handlers change the
 * current area or the template; ECHOSPEC changes an area fetched from the store and released back.
 */
#include "driver/max_options.h"

#include "driver/area_lines.h"
#include "platform/text.h"

namespace varno {

namespace {

// A whole-text option: the bits it sets, then the bits it clears, the clear winning where both
// name a bit.
struct FlagOption {
  std::string_view text;
  std::uint32_t set;
  std::uint32_t clear;
};

// The whole-text options, with what applying them does.
constexpr FlagOption kFlagOptions[] = {
    {"PUBLIC AND PRIVATE", AreaFlags::Publ | AreaFlags::Priv, 0},
    {"PRIVATE AND PUBLIC", AreaFlags::Publ | AreaFlags::Priv, 0},
    {"PUBLIC ONLY", AreaFlags::Publ, AreaFlags::Priv},
    {"PRIVATE ONLY", AreaFlags::Priv, AreaFlags::Publ},
    {"READ-ONLY", AreaFlags::RO, 0},
    {"USE REALNAME", AreaFlags::RealName, 0},
    {"ANONYMOUS OK", AreaFlags::AnonOK, 0},
};

// And what undoing them does: both message kinds lose Priv, PUBLIC ONLY changes
// nothing, PRIVATE ONLY has the same effect as applying it.
constexpr FlagOption kUndoOptions[] = {
    {"PUBLIC AND PRIVATE", 0, AreaFlags::Priv},
    {"PRIVATE AND PUBLIC", 0, AreaFlags::Priv},
    {"PUBLIC ONLY", 0, 0},
    {"PRIVATE ONLY", AreaFlags::Priv, AreaFlags::Publ},
    {"READ-ONLY", 0, AreaFlags::RO},
    {"USE REALNAME", 0, AreaFlags::RealName},
    {"ANONYMOUS OK", 0, AreaFlags::AnonOK},
};

// The text must equal the normalised option exactly, so "READ-ONLY NOW" matches nothing and ends
// up as an extra line.
template <std::size_t N>
const FlagOption* findFlagOption(const FlagOption (&table)[N], std::string_view text) {
  for (const FlagOption& option : table) {
    if (option.text == text) return &option;
  }
  return nullptr;
}

void applyFlags(AreaRecord& area, const FlagOption& option) {
  // Set first and cleared second: PUBLIC ONLY on an area holding Priv leaves Publ alone.
  area.setFlags((area.flags() | option.set) & ~option.clear);
}

// LEVEL or LEVEL/KEYS. A level word that is empty or does not begin with a
// level letter leaves the level as it was; the keys still apply. `written` is
// the access word as the sysop wrote it, for the messages.
void applyAccess(Console& console, AreaRecord& area, std::string_view access, std::string_view written,
                 std::string_view place) {
  // Without a slash, substr(0, npos) keeps the whole word as the level and the keys are empty;
  // "SYSOP/AB" gives the level word "SYSOP" and the keys "AB".
  const auto slash = access.find('/');
  const std::string_view levelWord = access.substr(0, slash);
  const std::string_view keys = slash == std::string_view::npos ? std::string_view{} : access.substr(slash + 1);
  // Only the first letter decides the level; an empty word becomes PrivLevel -1 instead of reading
  // a letter from an empty view.
  const PrivLevel level = levelWord.empty() ? PrivLevel{-1} : PTag2Ord(levelWord.front());
  const std::string where = std::string(place) + ": ";
  if (isValidLevel(level)) {
    area.setPrivLevel(level);
  } else {
    console.errOwnLine(where + "'" + std::string(written.substr(0, written.find('/'))) + "' is no level in MSGACCESS " +
                       std::string(written) + "; the level stays as it was");
    console.errLine("WARNING: MsgAccess level '" + std::string(levelWord) + "' is not a level; level unchanged. ");
  }
  if (const auto bad = firstInvalidKey(keys)) {
    // The key as written: the words differ only in letter case.
    const std::size_t at = keys.find(*bad) + (written.size() - keys.size());
    console.errOwnLine(where + "invalid key '" + std::string(1, at < written.size() ? written[at] : *bad) +
                       "' in MSGACCESS " + std::string(written));
  }
  // The keys are set even when the level was rejected.
  area.setKeys(KTags2Set(keys));
}

// ORIGIN address text: the text as written, without the keyword and the address.
void applyOrigin(AreaRecord& area, std::string_view option, std::string_view addressWord) {
  // Re-read from the option as written so the origin text keeps its letter case; only the keyword
  // is skipped.
  WordReader asWritten(option);
  asWritten.next();
  std::string text(asWritten.rest());
  if (!addressWord.empty()) {
    const std::string upper = toUpperAscii(text);
    // addressWord comes from the normalised text and is upper case, so it is searched in an
    // upper-cased copy; ASCII case changes keep every position, so the erase hits the same
    // characters in the original, e.g. "Origin 2:1/1 My BBS" leaves "My BBS".
    const auto at = upper.find(addressWord);
    if (at != std::string::npos) text.erase(at, addressWord.size());
  }
  const std::string_view originText = trimBlanks(text);
  // An origin line with only an address keeps the area's current origin text.
  if (!originText.empty()) area.setOriginText(std::string(originText));
}

}  // namespace

std::string normaliseOption(std::string_view option) {
  std::string text;
  for (char c : option) {
    if (c == '\t') c = ' ';
    // A blank is added only when the previous character is not one, so " public\t only " becomes
    // "PUBLIC ONLY" after the final trim.
    if (c == ' ' && !text.empty() && text.back() == ' ') continue;
    text += toUpperAscii(c);
  }
  return std::string(trimBlanks(text));
}

void applyMaxOption(Console& console, AreaRecord& area, std::string_view option, std::string_view place) {
  const std::string normal = normaliseOption(option);
  WordReader words(normal);
  const std::string_view first = words.next();
  // The level word comes from the normalised text, the written word only for messages; the first
  // word is compared after normalisation, so "msgaccess" works too.
  if (first == "MSGACCESS") {
    WordReader asWritten(option);
    asWritten.next();
    applyAccess(console, area, words.next(), asWritten.next(), place);
  } else if (first == "ORIGIN") {
    applyOrigin(area, option, words.next());
  } else if (const FlagOption* flags = findFlagOption(kFlagOptions, normal)) {
    applyFlags(area, *flags);
  } else {
    // The normalised form is stored, so the extra line goes into the block upper-cased and a
    // MAXUNDEF with any spacing or case finds it.
    area.editExtraLines().push_back(normal);
  }
}

void undoMaxOption(AreaRecord& areaTemplate, std::string_view option) {
  const std::string normal = normaliseOption(option);
  // Any MSGACCESS undo, whatever its level, resets the level to the default and clears the keys.
  if (firstWord(normal) == "MSGACCESS") {
    areaTemplate.setPrivLevel(kDefaultLevel);
    areaTemplate.setKeys(0);
  } else if (const FlagOption* flags = findFlagOption(kUndoOptions, normal)) {
    applyFlags(areaTemplate, *flags);
  } else {
    // Removes the extra line equal to the normalised text, as MAXDEF stored it.
    areaTemplate.removeExtraLine(normal);
  }
}

void handleMaxArea(Run& run, WordReader& words) {
  AreaRecord& area = run.currentArea;
  const std::string_view group = words.next();
  std::string_view description = words.rest();
  while (!description.empty() && (description.front() == ' ' || description.front() == '\t')) {
    description.remove_prefix(1);
  }
  area.setGroup(std::string(group));
  area.setDescription(std::string(trimBlanks(description)), DescPriority::MaxArea);
  // Clears NoMax even after MAXNOT on this area or MAXNOTALL before it.
  area.setFlag(AreaFlags::NoMax, false);
}

void handleEchoSpec(Run& run, WordReader& words) {
  // Ignored without a message until a MAXSEAL line has enabled it.
  if (!run.settings.echoSpecEnabled) return;
  std::string arguments(words.rest());
  // The pending area is committed first so that an ECHOSPEC naming it finds it in the store.
  commitCurrentArea(run);
  const std::string tag(words.next());
  eraseFirst(arguments, tag);
  std::optional<AreaRecord> area = run.store.findByTag(tag);
  if (!area) {
    reportAtLine(run, "ECHOSPEC: no area has the tag " + tag);
    run.console.err("ERROR: EchoSpec - Tag " + tag + " not found in list. ");
    return;
  }
  // Drops the second word from the text, so after the group is erased only the description
  // remains.
  eraseFirst(arguments, words.next());
  const std::string group(words.next());
  eraseFirst(arguments, group);
  area->setGroup(group);
  area->setDescription(std::string(trimBlanks(arguments)), DescPriority::EchoSpec);
  // The changed copy goes back to the store; a tag not found leaves the store untouched after the
  // two messages above.
  run.store.release(std::move(*area));
}

void handleEchoDescription(Run& run, WordReader& words) {
  // Without an earlier MAXSQAEM line this is ignored; with it the description goes to the current
  // area at the same priority as ECHOSPEC.
  if (!run.settings.echoDescEnabled) return;
  run.currentArea.setDescription(std::string(trimBlanks(words.rest())), DescPriority::EchoSpec);
}

void handleMaxCtl(Run& run, WordReader& words) {
  std::string arguments(words.rest());
  // Only the first word decides the form, compared in upper case; EXTRA passes the rest of the
  // line on, AREA only its next word.
  const std::string_view word = words.next();
  eraseFirst(arguments, word);
  const std::string form = toUpperAscii(word);
  if (form == "EXTRA") {
    applyMaxOption(run.console, run.areaTemplate, trimBlanks(arguments), placeOfLine(run));
  } else if (form == "AREA") {
    run.areaTemplate.setNumberTemplate(std::string(words.next()));
  } else {
    reportAtLine(run, "MAXCTL '" + std::string(word) + "' is neither EXTRA nor AREA");
    run.console.err("ERROR: seal_maxctl - Invalid MAXCTL line ");
  }
}

}  // namespace varno
