// The memory still available to the process, in K: the progress meter's first
// figure.
#pragma once

#include <cstdint>

namespace varno {

std::int32_t freeMemoryK();

}  // namespace varno
