// Commits N areas to the area store and walks them ten times, for each N given
// on the command line (default 10000 and 100000). Each N runs in a child process
// of its own so that its peak memory is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "areas/area_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall time from the steady clock, so a change to the system clock during a run does not skew the
// figures.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Only the tag and the path carry the index, so the tags are all distinct (FIDO_ECHO_0,
// FIDO_ECHO_1, ...) and each lookup below has one area to find.
varno::AreaRecord sampleArea(int i) {
  varno::AreaRecord area;
  area.setFlags(varno::AreaFlags::Publ | varno::AreaFlags::Loc | varno::AreaFlags::SquishFormat |
                varno::AreaFlags::Echo);
  area.setTag("FIDO_ECHO_" + std::to_string(i));
  area.setPath("/var/max/msg/echo" + std::to_string(i));
  area.setNodeList("2:5020/1 2:5020/2 2:5020/3 ");
  return area;
}

void measure(int count) {
  // The folder carries the pid of the child that runs this, so each count gets a fresh store of
  // its own.
  const std::string folder = std::filesystem::temp_directory_path() / ("varno-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  varno::AreaStore store;
  store.open(folder);

  auto start = Clock::now();
  for (int i = 0; i < count; ++i) store.commit(sampleArea(i));
  const double commitTime = secondsSince(start);

  start = Clock::now();
  std::size_t bytes = 0;
  for (int walk = 0; walk < 10; ++walk) {
    // Summing the tag lengths gives each visit work whose result is read at the end, in the check
    // after the figures.
    store.forEach([&](varno::AreaRecord& area) { bytes += area.tag().size(); });
  }
  const double walkTime = secondsSince(start);

  start = Clock::now();
  int named = 0;
  // Numbers the areas 1 to count in walk order; this walk changes every record it is handed.
  store.forEach([&](varno::AreaRecord& area) { area.setName(std::to_string(++named)); });
  const double nameTime = secondsSince(start);

  start = Clock::now();
  int found = 0;
  // Every tenth tag is looked up: for 100000 areas, i runs 0, 10, ..., 99990, which is 10000
  // lookups; found counts those that return an area.
  for (int i = 0; i < count; i += 10) found += store.findByTag("FIDO_ECHO_" + std::to_string(i)).has_value();
  const double lookupTime = secondsSince(start);

  store.close();
  std::filesystem::remove_all(folder);
  rusage usage{};
  // ru_maxrss is the peak resident size, in kilobytes on Linux, hence the division by 1024 for MB.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%7d areas: commit %.3f s, ten walks %.3f s, commit + ten walks %.3f s; naming walk %.3f s; "
              "%d tag lookups %.3f s; peak memory %.1f MB\n",
              count, commitTime, walkTime, commitTime + walkTime, nameTime, found, lookupTime,
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  if (bytes == 0 && count > 0) std::printf("(walks saw nothing)\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {10000, 100000};
  for (int count : counts) {
    // Flushed before the fork so that buffered output is not copied into the child and printed
    // twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      measure(count);
      // _exit does not flush stdio, so without this flush the child's line would be lost.
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    // Waiting here keeps the runs one after another, so no two counts share the machine while they
    // are timed.
    waitpid(child, &status, 0);
  }
  return 0;
}
