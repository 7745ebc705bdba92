#include "driver/driver.h"

#include <csignal>
#include <string_view>

#include "driver/config_reader.h"
#include "driver/console.h"
#include "driver/end_run.h"
#include "driver/phases.h"
#include "driver/run.h"

namespace varno {

namespace {

void printBanner() {
  Console& out = console();
  out.outLine();
  out.outLine(" VARNO  ");
  out.outLine("    version 1.97B");
  out.outLine();
  out.outLine("====================");
}

}  // namespace

int runProgram(int argc, char** argv) {
  // A console that goes away (a closed pipe) must not stop the files being written.
  std::signal(SIGPIPE, SIG_IGN);
  Run run;
  run.store.open();
  run.currentArea = AreaRecord::fromTemplate(run.areaTemplate);
  installOutOfMemoryHandler();
  printBanner();

  if (argc < 2) {
    console().outLine("Command is: VARNO <squish.cfg>");
    run.store.close();
    return 1;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!argument.empty() && argument.front() == '/') {
      run.printSummary = true;
    } else {
      readConfigurationFile(run, std::string(argument));
    }
  }

  runPhases(run);
  console().outLine("Cleaning up. ");
  run.store.close();
  console().flush();
  return run.outputFailed ? 1 : 0;
}

}  // namespace varno
