/*
 * Runs the program. runProgram answers help, version and unknown options before any state exists,
 * then builds a Run, opens its store, reserves the store's scratch files among the outputs and
 * hands over to runPhasesOf. That function reads each configuration file in argument order, sets
 * up the outputs and runs the phases. A RunError thrown anywhere after the store opens is printed
 * on the stream it names, the store is closed and the error's status returned.
 */
#include "driver/driver.h"

#include "driver/command_line.h"
#include "driver/config_reader.h"
#include "driver/out_of_memory.h"
#include "driver/phases.h"
#include "driver/run.h"
#include "platform/run_error.h"

namespace varno {

namespace {

void printBanner(Console& console) {
  console.outLine();
  console.outLine(" VARNO  ");
  console.outLine("    version 1.97B");
  console.outLine();
  console.outLine("====================");
}

void printError(Console& console, const RunError& error) {
  if (error.stream() == MessageStream::Out) {
    console.out(error.message());
  } else {
    console.err(error.message());
  }
  console.flush();
}

// Everything from the banner to "Cleaning up. "; the status of a run that ends
// normally.
int runPhasesOf(Run& run, const CommandLine& commandLine) {
  const std::vector<std::string>& arguments = commandLine.arguments;
  Console& console = run.console;
  // The first area starts from the template's defaults, before any file has changed the template.
  run.currentArea = AreaRecord::fromTemplate(run.areaTemplate);
  installOutOfMemoryHandler(console);
  printBanner(console);

  // Only an entirely empty list stops here: "varno /" reads no file yet still runs the phases.
  if (arguments.empty()) {
    console.outLine("Command is: VARNO <squish.cfg>");
    run.store.close();
    return 1;
  }
  for (const std::string& argument : arguments) {
    if (!argument.empty() && argument.front() == '/') {
      run.printSummary = true;
    } else {
      readConfigurationFile(run, argument);
    }
  }

  // Set only after every file is read, so the last LINEENDS line of all files decides.
  run.outputs.setLineEnds(run.settings.lineEnds);
  run.outputs.setPreview(commandLine.dryRun, commandLine.diff, run.store.folder());
  const bool allWritten =
      runPhases({console, run.outputs, run.store, run.settings, run.areasRead, run.printSummary});
  console.outLine("Cleaning up. ");
  run.store.close();
  console.flush();
  // Status 1 when runPhases reports that some output was not written.
  return allWritten ? 0 : 1;
}

}  // namespace

int runProgram(Console& console, const std::vector<std::string>& arguments) {
  // Options that only print are answered before anything is created.
  const CommandLine commandLine = parseCommandLine(arguments);
  switch (commandLine.action) {
    case CommandLine::Action::Help:
      console.out(usageText());
      console.flush();
      return 0;
    case CommandLine::Action::Version:
      console.out(versionText());
      console.flush();
      return 0;
    case CommandLine::Action::UnknownOption:
      console.err("varno: unknown option '" + commandLine.unknownOption + "'\n" + usageText());
      console.flush();
      return 1;
    case CommandLine::Action::Run:
      break;
  }
  Run run(console);
  try {
    run.store.open();
    for (const std::string& file : run.store.scratchFiles()) run.outputs.reserve(file);
    return runPhasesOf(run, commandLine);
  } catch (const RunError& error) {
    printError(console, error);
    // The scratch files are this run's own: nothing ever reads them again. A run
    // refused because another holds the folder has created none.
    run.store.close();
    // The status is the error's own, e.g. 1 for a configuration file that cannot be opened.
    return error.status();
  }
}

}  // namespace varno
