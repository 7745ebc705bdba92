#include "driver/out_of_memory.h"

#include <unistd.h>

#include <cstdlib>
#include <new>

namespace varno {

namespace {

Console* runConsole = nullptr;

void outOfMemory() {
  // Nothing here allocates: the message goes straight to the descriptor.
  if (runConsole != nullptr) runConsole->flush();
  constexpr char kMessage[] = "Out of memory. \n";
  [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  std::_Exit(255);
}

}  // namespace

void installOutOfMemoryHandler(Console& console) {
  runConsole = &console;
  std::set_new_handler(outOfMemory);
}

}  // namespace varno
