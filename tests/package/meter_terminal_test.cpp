// The progress meter redraws itself with backspaces. It must reach a terminal,
// stay out of a pipe (a log), and come back there only when VARNO_PROGRESS=1
// asks for it; the files a run writes never depend on it. These run the real
// binary, under a pseudo-terminal where a terminal is needed.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kAreas = 300;

enum class Stdout { Terminal, Pipe };

struct MeterCase {
  const char* name;
  Stdout stdoutIs;
  bool progressAskedFor;  // VARNO_PROGRESS=1; otherwise it is unset
  bool meterDrawn;
};

struct Outcome {
  int status = -1;
  std::string console;  // standard output and standard error together
};

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "varno-meter-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Enough areas that every phase ticks the meter more than once.
void writeConfiguration(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << ";MSGAREACTL MSGAREA.CTL\n;MAXALL\n";
  for (int area = 1; area <= kAreas; ++area) out << "EchoArea TAG" << area << " /msg/tag" << area << " -$\n";
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Until the writer has gone: end of file on a pipe, EIO on a pseudo-terminal.
std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return text;
    }
  }
}

// The test's own environment, so that a VARNO_PROGRESS set around the test
// cannot decide a case.
std::vector<std::string> childEnvironment(bool progressAskedFor) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).starts_with("VARNO_PROGRESS=")) continue;
    variables.emplace_back(*entry);
  }
  if (progressAskedFor) variables.emplace_back("VARNO_PROGRESS=1");
  return variables;
}

Outcome runVarno(const fs::path& folder, const MeterCase& meterCase) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> variables = childEnvironment(meterCase.progressAskedFor);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string program = "varno";
  std::string configuration = "SQUISH.CFG";
  char* argv[] = {program.data(), configuration.data(), nullptr};
  const std::string workingFolder = folder.string();

  Outcome outcome;
  int consoleFd = -1;
  pid_t pid = -1;
  if (meterCase.stdoutIs == Stdout::Terminal) {
    pid = ::forkpty(&consoleFd, nullptr, nullptr, nullptr);
  } else {
    int fds[2];
    if (::pipe(fds) != 0) {
      ADD_FAILURE() << "pipe failed";
      return outcome;
    }
    pid = ::fork();
    if (pid == 0) {
      const int nothing = ::open("/dev/null", O_RDONLY);
      ::dup2(nothing, STDIN_FILENO);
      ::dup2(fds[1], STDOUT_FILENO);
      ::dup2(fds[1], STDERR_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
    } else {
      ::close(fds[1]);
      consoleFd = fds[0];
    }
  }
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    if (consoleFd >= 0) ::close(consoleFd);
    return outcome;
  }
  if (pid == 0) {
    if (::chdir(workingFolder.c_str()) != 0) ::_exit(126);
    ::execve(VARNO_BINARY, argv, envp.data());
    ::_exit(127);
  }

  outcome.console = readAll(consoleFd);
  ::close(consoleFd);
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return outcome;
}

TEST(ProgressMeter, IsDrawnOnATerminalOrWhenAskedForAndNeverChangesTheFiles) {
  const MeterCase cases[] = {
      {"terminal", Stdout::Terminal, false, true},
      {"pipe", Stdout::Pipe, false, false},
      {"pipe with VARNO_PROGRESS=1", Stdout::Pipe, true, true},
  };
  std::string firstMsgAreaCtl;
  for (const MeterCase& meterCase : cases) {
    SCOPED_TRACE(meterCase.name);
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    writeConfiguration(folder.path() / "SQUISH.CFG");

    const Outcome outcome = runVarno(folder.path(), meterCase);

    ASSERT_EQ(outcome.status, 0) << outcome.console;
    EXPECT_NE(outcome.console.find(std::to_string(kAreas) + " areas read."), std::string::npos) << outcome.console;
    // The meter's first draw begins with its spinner; every later one, and its
    // erasing, with backspaces. Nothing else varno prints has either.
    EXPECT_EQ(outcome.console.find(" [|]") != std::string::npos, meterCase.meterDrawn) << outcome.console;
    EXPECT_EQ(outcome.console.find('\b') != std::string::npos, meterCase.meterDrawn) << outcome.console;

    const std::string msgAreaCtl = readFile(folder.path() / "MSGAREA.CTL");
    EXPECT_NE(msgAreaCtl.find("TAG" + std::to_string(kAreas)), std::string::npos);
    if (&meterCase == &cases[0]) {
      firstMsgAreaCtl = msgAreaCtl;
    } else {
      EXPECT_EQ(msgAreaCtl, firstMsgAreaCtl);
    }
  }
}

}  // namespace
