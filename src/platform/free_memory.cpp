#include "platform/free_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace varno {

namespace {

// MemAvailable from /proc/meminfo, in K; 0 when it cannot be read.
std::int64_t readMemAvailableK() {
  const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (got <= 0) return 0;
  buffer[got] = '\0';
  const char* line = std::strstr(buffer, "MemAvailable:");
  if (line == nullptr) return 0;
  return std::strtoll(line + std::strlen("MemAvailable:"), nullptr, 10);
}

}  // namespace

// The meter is ticked up to once per area; reading /proc that often would cost
// more than the work itself, so the figure is renewed at most ten times a second
// (and the clock itself is looked at once in 64 calls).
std::int32_t freeMemoryK() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point lastRead;
  static std::int32_t cached = -1;
  static std::uint32_t calls = 0;
  if (cached >= 0 && (++calls & 63) != 0) return cached;
  const auto now = Clock::now();
  if (cached < 0 || now - lastRead >= std::chrono::milliseconds(100)) {
    const std::int64_t k = readMemAvailableK();
    cached = static_cast<std::int32_t>(std::min<std::int64_t>(k, std::numeric_limits<std::int32_t>::max()));
    lastRead = now;
  }
  return cached;
}

}  // namespace varno
