// Maximus privilege levels (ordinals 0-11, letters "TDLNWPFECASH") and key sets
// (a 32-bit mask over the keys "12345678ABCDEFGHIJKLMNOPQRSTUVWX").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varno {

using PrivLevel = std::int16_t;
using KeySet = std::uint32_t;

inline constexpr std::string_view kLevelLetters = "TDLNWPFECASH";
inline constexpr std::string_view kKeyTable = "12345678ABCDEFGHIJKLMNOPQRSTUVWX";
inline constexpr PrivLevel kDefaultLevel = 1;  // Disgrace
inline constexpr PrivLevel kHiddenLevel = 11;

// Key ordinal 1..32 of a key character; any other character ends the run
// (RunError, status 1).
int KTag2Ord(char key);
// One plus the number of the lowest set bit; the empty mask ends the run.
int KB2Ord(KeySet mask);
KeySet KOrd2B(int ordinal);
// Keys in any order and with repeats; an invalid character ends the run.
KeySet KTags2Set(std::string_view keys);
// The first character that is no key, if any (KTags2Set would end the run on it).
std::optional<char> firstInvalidKey(std::string_view keys);
// The keys of the set in key-table order.
std::string KSet2Tags(KeySet keys);

// Ordinal of a level letter (exact), or -1 when it is not one.
PrivLevel PTag2Ord(char letter);
bool isValidLevel(PrivLevel level);
// Only for valid levels (isValidLevel).
char POrd2Tag(PrivLevel level);
std::string_view POrd2Name(PrivLevel level);
// The name of the level's stock access class in Maximus 3 (Transient ... Hidden).
std::string_view POrd2Class(PrivLevel level);

}  // namespace varno
