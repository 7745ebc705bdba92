#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/interrupts.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  // A console that goes away (a closed pipe) must not stop the files being written.
  std::signal(SIGPIPE, SIG_IGN);
  varno::installInterruptHandlers();
  varno::Console console(STDOUT_FILENO, STDERR_FILENO);
  return varno::runProgram(console, std::vector<std::string>(argv + 1, argv + argc));
}
