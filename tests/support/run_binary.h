// Runs the real varno binary in a folder, with no standard input, and collects
// its exit status and both console streams.
#pragma once

#include <string>
#include <vector>

namespace varno::testing {

struct RunOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

struct RunLimits {
  long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored; -1: none
};

RunOutcome runVarno(const std::string& folder, const std::vector<std::string>& args, const RunLimits& limits = {});

// A run going on in the background, its standard output on a pipe to be read
// while it works (standard error goes to a file).
class RunningVarno {
 public:
  RunningVarno(const std::string& folder, const std::vector<std::string>& args);
  ~RunningVarno();
  RunningVarno(const RunningVarno&) = delete;
  RunningVarno& operator=(const RunningVarno&) = delete;

  // Reads standard output until the text has appeared; false if the run ended first.
  bool waitFor(const std::string& text);
  void signal(int signalNumber);
  // Waits for the end; the status as runVarno gives it, the streams as far as read.
  RunOutcome finish();

 private:
  int pid_ = -1;
  int out_ = -1;
  std::string errPath_;
  std::string seen_;
};

}  // namespace varno::testing
