// Writes the message-area menu for a store of N areas (default 100000) whose
// levels and keys give 48 screens, and prints the time and peak memory. Each N
// runs in a child process of its own so that its peak memory is its own. The
// console (progress meter) goes to /dev/null; the figures go to standard error.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "areas/area_store.h"
#include "menus/menu_driver.h"
#include "platform/console.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Levels Normal, Worthy and Sysop and every subset of the keys 1-4: 3 × 16 = 48
// screens. One area in 20 is a pass-through area and one in 50 not a Maximus
// area; they count for the survey but are listed nowhere.
varno::AreaRecord sampleArea(int i) {
  static const char kLevels[] = {'N', 'W', 'S'};
  varno::AreaRecord area;
  std::uint32_t flags = varno::AreaFlags::Publ | varno::AreaFlags::SquishFormat | varno::AreaFlags::Echo;
  if (i % 20 == 0) flags |= varno::AreaFlags::PassThru;
  if (i % 50 == 1) flags |= varno::AreaFlags::NoMax;
  area.setFlags(flags);
  area.setTag("FIDO_ECHO_" + std::to_string(i));
  area.setPath("/var/max/msg/echo" + std::to_string(i));
  area.setNodeList("2:5020/1 2:5020/2 2:5020/3 ");
  area.setDescription("Echo number " + std::to_string(i) + " of the sample network", varno::DescPriority::List);
  area.setName(std::to_string(i + 1));
  area.setPrivLevel(varno::PTag2Ord(kLevels[i % 3]));
  area.setKeys(static_cast<varno::KeySet>((i / 3) % 16));
  return area;
}

void measure(int count, int figures) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("varno-menu-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  std::ofstream("MENU.TPL", std::ios::binary) << "[cls]Message areas\r\n"
                                                  "%n---- %T------------------ %i----------------------------\r\n"
                                                  "\r\n"
                                                  "Choose an area.\r\n";
  varno::AreaStore store;
  store.open(".");
  for (int i = 0; i < count; ++i) store.commit(sampleArea(i));

  const auto start = Clock::now();
  varno::Console console(STDOUT_FILENO, STDERR_FILENO, false);
  varno::RunOutputs outputs;
  const bool written = varno::writeMenuFile(console, outputs, store, {"MSGAREA.BBS", "MENU.TPL", "", true, ""});
  const double menuTime = secondsSince(start);
  struct stat info {};
  ::stat("MSGAREA.BBS", &info);

  store.close();
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  dprintf(figures, "%7d areas: menu file %s in %.3f s, %.1f MB; peak memory %.1f MB\n", count,
          written ? "written" : "NOT written", menuTime, static_cast<double>(info.st_size) / 1e6,
          static_cast<double>(usage.ru_maxrss) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {100000};
  for (int count : counts) {
    const pid_t child = fork();
    if (child == 0) {
      const int figures = ::dup(STDERR_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      measure(count, figures);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
  }
  return 0;
}
