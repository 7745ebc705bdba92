// The progress meter writes a machine-dependent memory figure; end-to-end cases
// compare the console with the meter's texts, backspaces and blankings removed.
#pragma once

#include <string>

namespace varno::testing {

std::string withoutProgressText(const std::string& console);

}  // namespace varno::testing
