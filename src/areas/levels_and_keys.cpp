/*
 * Converts between key characters, key ordinals and key bit masks, and between privilege level
 * ordinals and their letters and names. A key's ordinal is its position in kKeyTable plus one, and
 * bit ordinal-1 of a KeySet holds that key, so KTags2Set and KSet2Tags translate between strings
 * and masks through that one mapping. Level ordinals index kLevelLetters and the two name tables
 * directly.
 */
#include "areas/levels_and_keys.h"

#include <array>
#include <bit>

#include "platform/run_error.h"

namespace varno {

namespace {

constexpr std::array<std::string_view, 12> kLevelNames = {
    "Twit", "Disgrace", "Limited", "Normal",    "Worthy", "Priviledged",
    "Favored", "Extra", "Clerk",   "AsstSysop", "Sysop",  "Hidden"};

// Same order as kLevelNames; only ordinals 0, 1 and 5 read differently.
constexpr std::array<std::string_view, 12> kClassNames = {
    "Transient", "Demoted", "Limited", "Normal",    "Worthy", "Privil",
    "Favored",   "Extra",   "Clerk",   "AsstSysop", "Sysop",  "Hidden"};

// A fatal key error is a configuration error: the run must not report success.
constexpr int kKeyErrorStatus = 1;

}  // namespace

int KTag2Ord(char key) {
  const auto position = kKeyTable.find(key);
  if (position == std::string_view::npos) {
    throw RunError(kKeyErrorStatus, "Invalid keytag passed to 'KTag2Ord'.", MessageStream::Err);
  }
  // The table position is zero-based, so '1' gives 1 and 'A', at position 8, gives 9.
  return static_cast<int>(position) + 1;
}

int KB2Ord(KeySet mask) {
  if (mask == 0) throw RunError(kKeyErrorStatus, "Invalid value passed to 'KB2Ord' ", MessageStream::Err);
  // Only the lowest key counts: mask 0b1100 has two trailing zeros and gives 3.
  return std::countr_zero(mask) + 1;
}

// Ordinal 9 (key 'A') gives bit 8, 0x100.
KeySet KOrd2B(int ordinal) { return KeySet{1} << (ordinal - 1); }

KeySet KTags2Set(std::string_view keys) {
  KeySet set = 0;
  for (char key : keys) set |= KOrd2B(KTag2Ord(key));
  return set;
}

std::optional<char> firstInvalidKey(std::string_view keys) {
  for (char key : keys) {
    if (kKeyTable.find(key) == std::string_view::npos) return key;
  }
  return std::nullopt;
}

std::string KSet2Tags(KeySet keys) {
  std::string tags;
  for (int bit = 0; bit < 32; ++bit) {
    // Bit n maps back to table character n, so KSet2Tags(KTags2Set("BA1A")) gives "1AB".
    if (keys & (KeySet{1} << bit)) tags += kKeyTable[static_cast<std::size_t>(bit)];
  }
  return tags;
}

PrivLevel PTag2Ord(char letter) {
  const auto position = kLevelLetters.find(letter);
  // -1 fails isValidLevel, so callers can test the result before passing it to the lookups below.
  return position == std::string_view::npos ? PrivLevel{-1} : static_cast<PrivLevel>(position);
}

bool isValidLevel(PrivLevel level) { return level >= 0 && level <= kHiddenLevel; }

char POrd2Tag(PrivLevel level) { return kLevelLetters[static_cast<std::size_t>(level)]; }

std::string_view POrd2Name(PrivLevel level) { return kLevelNames[static_cast<std::size_t>(level)]; }

std::string_view POrd2Class(PrivLevel level) { return kClassNames[static_cast<std::size_t>(level)]; }

}  // namespace varno
