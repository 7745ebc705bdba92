/*
 * Runs the varno binary in a child process via fork and execv, with standard input from /dev/null,
 * standard output on a file or a pipe and standard error on a file. runVarno waits for the child
 * and reads both files back. RunningVarno keeps the pipe open so a test can read output while the
 * child works and send it signals. It then collects the outcome in finish, which the destructor
 * calls if the test did not.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "support/test_folder.h"

namespace varno::testing {

namespace {

// In the child: the folder, the three streams (stdout as given), then varno.
[[noreturn]] void execVarno(const std::string& folder, const std::vector<std::string>& args, int out,
                            const std::string& errPath) {
  // Exit codes 126 and 127 mark a child that could not enter the folder or could not start the
  // binary.
  if (::chdir(folder.c_str()) != 0) ::_exit(126);
  const int in = ::open("/dev/null", O_RDONLY);
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  std::string binary = VARNO_BINARY;
  std::vector<std::string> copies = args;
  // execv needs mutable char pointers, so the arguments are copied; argv[0] is the binary path and
  // the list ends with a null pointer.
  std::vector<char*> argv{binary.data()};
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::execv(binary.c_str(), argv.data());
  ::_exit(127);
}

// A run ended by a signal reports 128 plus the signal number, as shells do.
int statusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

}  // namespace

RunOutcome runVarno(const std::string& folder, const std::vector<std::string>& args, const RunLimits& limits) {
  TestFolder consoleFolder;
  const std::string outPath = consoleFolder.file("stdout");
  const std::string errPath = consoleFolder.file("stderr");
  const pid_t child = ::fork();
  if (child == 0) {
    // The limit is set only in the child, so the test process keeps writing freely.
    if (limits.fileSizeLimit >= 0) {
      // A write past the limit then fails with EFBIG instead of killing the run.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(limits.fileSizeLimit), static_cast<rlim_t>(limits.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    execVarno(folder, args, ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), errPath);
  }
  int raw = 0;
  ::waitpid(child, &raw, 0);
  RunOutcome outcome;
  outcome.status = statusOf(raw);
  outcome.out = readFile(outPath);
  outcome.err = readFile(errPath);
  return outcome;
}

RunningVarno::RunningVarno(const std::string& folder, const std::vector<std::string>& args) {
  // The process id and the counter keep the stderr files of separate runs apart; the file lies
  // beside the folder, not in it.
  static int serial = 0;
  errPath_ = folder + "/../stderr-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  int pipeEnds[2];
  // Without a pipe, pid_ stays -1 and finish returns the default outcome with status -1.
  if (::pipe(pipeEnds) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(pipeEnds[0]);
    execVarno(folder, args, pipeEnds[1], errPath_);
  }
  ::close(pipeEnds[1]);
  // The parent has closed its write end, so reading reports end of file once the child's copy
  // closes.
  out_ = pipeEnds[0];
}

RunningVarno::~RunningVarno() {
  if (pid_ > 0) finish();
}

bool RunningVarno::waitFor(const std::string& text) {
  char buffer[4096];
  while (seen_.find(text) == std::string::npos) {
    const ssize_t got = ::read(out_, buffer, sizeof buffer);
    // End of file or a read error came before the text appeared.
    if (got <= 0) return false;
    seen_.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

void RunningVarno::signal(int signalNumber) {
  if (pid_ > 0) ::kill(pid_, signalNumber);
}

RunOutcome RunningVarno::finish() {
  RunOutcome outcome;
  if (pid_ <= 0) return outcome;
  char buffer[4096];
  // Drains the rest of standard output before waiting, so a child blocked on a full pipe can
  // finish.
  for (ssize_t got; (got = ::read(out_, buffer, sizeof buffer)) > 0;) seen_.append(buffer, static_cast<std::size_t>(got));
  ::close(out_);
  int raw = 0;
  ::waitpid(pid_, &raw, 0);
  // Marks the run finished so the destructor does not wait a second time.
  pid_ = -1;
  outcome.status = statusOf(raw);
  outcome.out = seen_;
  outcome.err = readFile(errPath_);
  ::unlink(errPath_.c_str());
  return outcome;
}

}  // namespace varno::testing
