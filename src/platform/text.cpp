/*
 * Provides ASCII-only string helpers: trimming of blanks, upper-casing that changes only a to z,
 * case-insensitive comparisons built on that upper-casing, replacing the first or every occurrence
 * of a string, and an integer parser like atoi that saturates.
 */
#include "platform/text.h"

#include <limits>

namespace varno {

std::string_view trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // A text that is empty or all blanks gives an empty view.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  // With "  ab c ", first is 2 and last is 5, giving the four characters "ab c".
  return text.substr(first, last - first + 1);
}

char toUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string toUpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = toUpperAscii(c);
  return upper;
}

bool startsWithUpperAscii(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Only text is upper-cased, so a prefix with a lower-case letter can never match.
    if (toUpperAscii(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool equalsIgnoringCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (toUpperAscii(a[i]) != toUpperAscii(b[i])) return false;
  }
  return true;
}

void eraseFirst(std::string& text, std::string_view what) {
  if (what.empty()) return;
  const auto at = text.find(what);
  if (at != std::string::npos) text.erase(at, what.size());
}

bool replaceFirst(std::string& text, std::string_view what, std::string_view with) {
  const auto at = text.find(what);
  // The empty check matters because finding an empty string returns 0, which would otherwise
  // insert `with` at the start.
  if (what.empty() || at == std::string::npos) return false;
  text.replace(at, what.size(), with);
  return true;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  std::size_t from = 0;
  while ((from = text.find(what, from)) != std::string::npos) {
    text.replace(from, what.size(), with);
    // Resuming after the inserted text stops endless growth: replacing "a" with "aa" in "a" gives
    // "aa" and stops.
    from += with.size();
  }
}

std::string_view textAfter(std::string_view text, std::size_t count) {
  return count >= text.size() ? std::string_view{} : text.substr(count);
}

std::int64_t leadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // One expression both records the sign and steps i past it.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping at each digit keeps the value at or below 2147483647, so -value cannot overflow;
    // "-99999999999" gives -2147483647.
    if (value > limit) value = limit;
  }
  return negative ? -value : value;
}

}  // namespace varno
