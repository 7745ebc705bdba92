#include "driver/end_run.h"

#include <unistd.h>

#include <cstdlib>
#include <new>

#include "driver/console.h"

namespace varno {

void endRun(int status) {
  console().flush();
  std::_Exit(status);
}

void endRunWithError(std::string_view message, int status) {
  console().err(message);
  endRun(status);
}

namespace {

void outOfMemory() {
  // No allocation here: the message goes straight to the descriptor.
  console().flush();
  constexpr char kMessage[] = "Out of memory. \n";
  [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  std::_Exit(255);
}

}  // namespace

void installOutOfMemoryHandler() { std::set_new_handler(outOfMemory); }

}  // namespace varno
