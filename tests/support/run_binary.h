// Runs the real varno binary in a folder, with no standard input, and collects
// its exit status and both console streams.
#pragma once

#include <string>
#include <vector>

namespace varno::testing {

struct RunOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

RunOutcome runVarno(const std::string& folder, const std::vector<std::string>& args);

}  // namespace varno::testing
