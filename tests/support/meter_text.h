// Reads back what a progress meter wrote: the second figure of every update
// that carries the two labels, as the meter showed it (right-aligned text).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varno::testing {

inline std::vector<std::string> shownSecondFigures(const std::string& written, std::string_view firstLabel,
                                                   std::string_view secondLabel) {
  std::vector<std::string> figures;
  for (std::size_t at = written.find(firstLabel); at != std::string::npos; at = written.find(firstLabel, at + 1)) {
    const std::size_t second = written.find(secondLabel, at + firstLabel.size());
    const std::size_t end = written.find(" [", second);
    if (second == std::string::npos || end == std::string::npos) break;
    figures.push_back(written.substr(second + secondLabel.size(), end - second - secondLabel.size()));
  }
  return figures;
}

}  // namespace varno::testing
