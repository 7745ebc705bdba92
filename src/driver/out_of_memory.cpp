#include "driver/out_of_memory.h"

#include <unistd.h>

#include <cstdlib>
#include <new>

#include "platform/interrupt_cleanup.h"

namespace varno {

namespace {

Console* runConsole = nullptr;

void outOfMemory() {
  // Nothing here allocates: the files go as after a signal, and the message
  // straight to the descriptor.
  undoInterruptedWork();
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
