#include "menus/line_expansion.h"

#include <algorithm>

namespace varno {

TokenValues tokenValuesOf(const AreaRecord& area) {
  return {area.name(), area.tag(), area.description(), area.group(), std::to_string(area.renumMax()),
          std::to_string(area.renumDays())};
}

void expandLinePass(const AreaRecord& area, std::string& line) { expandLinePass(tokenValuesOf(area), line); }

void expandLinePass(const TokenValues& values, std::string& line) {
  const std::size_t kind = hasAlternateToken(line) ? 1 : 0;
  for (std::size_t pair = 0; pair < kTokenPairCount; ++pair) {
    const char letter = kTokenPairs[pair * 2 + kind];
    const auto token = findLetterToken(line, letter);
    if (!token) continue;
    const std::string field =
        formatTokenField(std::string_view(line).substr(token->start, token->length), values[pair], letter);
    line.replace(token->start, token->length, field);
  }
}

std::string formatTokenField(std::string_view token, std::string_view value, char letter) {
  std::string result(token);
  if (token.empty()) return result;
  const auto dashes = static_cast<std::size_t>(std::count(token.begin(), token.end(), '-'));
  std::string fitted(value.substr(0, dashes + 4));
  fitted.resize(dashes + 4, ' ');

  result[0] = fitted[0];
  const auto letterAt = token.find(letter);
  if (letterAt != std::string_view::npos) result[letterAt] = fitted[1];
  std::size_t next = 2;
  for (std::size_t i = 2; i < token.size(); ++i) {
    if (token[i] == '-') result[i] = fitted[next++];
  }
  return result;
}

}  // namespace varno
