#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string_view>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/interrupts.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  // A console that goes away (a closed pipe) must not stop the files being written.
  std::signal(SIGPIPE, SIG_IGN);
  varno::installInterruptHandlers();
  // The meter rewrites its line with backspaces: only a terminal shows that as
  // meant; in a log it is noise. VARNO_PROGRESS=1 asks for it anyway.
  const char* progress = std::getenv("VARNO_PROGRESS");
  const bool meterShown =
      varno::Console::isTerminal(STDOUT_FILENO) || (progress != nullptr && std::string_view(progress) == "1");
  varno::Console console(STDOUT_FILENO, STDERR_FILENO, meterShown);
  return varno::runProgram(console, std::vector<std::string>(argv + 1, argv + argc));
}
