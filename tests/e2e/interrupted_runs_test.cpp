// Runs of 10,000 areas cut short at several points, by SIGKILL and by the
// signals a run can catch, and runs that meet each other. Whenever a run ends,
// every output is either as it was or wholly new, a backup holds the old
// content, and the next run leaves nothing of the cut one behind.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/test_folder.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::RunningVarno;
using testing::RunOutcome;
using testing::TestFolder;
using testing::writeFile;

using Files = std::map<std::string, std::string>;

// A configuration with every kind of output: fresh ones, merged ones, the menu
// and a batch file, each with old content to keep.
Files inputFiles() {
  std::string configuration =
      "ADDRESS 2:5020/1\r\n;MSGAREACTL MSGAREA.CTL\r\n;AREASBBSFILE AREAS.BBS\r\n;MAXCTLFILE MAX.CTL\r\n"
      ";GOLDEDCFG GOLDED.CFG\r\n;BBSFILE MSGAREA.BBS MENU.TPL\r\n;BATFILE ECHOES.TXT E * %n %t\r\n;MAXALL\r\n";
  for (int i = 0; i < 10000; ++i) {
    const std::string n = std::to_string(i);
    if (i % 5000 == 0) configuration += i == 0 ? ";MAXGROUP E\r\n" : ";MAXGROUP F\r\n";  // 9999 numbers each
    configuration += "EchoArea FIDO_ECHO_" + n + " /var/max/msg/echo" + n + " -$ 2:5020/1 2:5020/2\r\n";
    if (i % 3 == 0) configuration += ";MAXOPT MsgAccess Normal/1\r\n";
  }
  return {{"SQUISH.CFG", configuration},
          {"MSGAREA.CTL", "old MSGAREA.CTL\r\n"},
          {"AREAS.BBS", "old AREAS.BBS\r\n"},
          {"MAX.CTL", "; the sysop's MAX.CTL\r\n Address 9:9/9\r\n"},
          {"GOLDED.CFG", "; the sysop's GoldED\r\nAddress 9:9/9\r\nArea OLD \"Old\" ME /old\r\n"},
          {"MSGAREA.BBS", "old menu\r\n"},
          {"MENU.TPL", "Areas\r\n%n---- %T----------------\r\nBye\r\n"},
          {"ECHOES.TXT", "old line\r\n"}};
}

const std::vector<std::string> kOutputs = {"MSGAREA.CTL", "AREAS.BBS", "MAX.CTL", "GOLDED.CFG", "MSGAREA.BBS"};

void writeInputs(const std::string& folder) {
  for (const auto& [name, content] : inputFiles()) writeFile(folder + "/" + name, content);
}

Files filesIn(const std::string& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return files;
}

// What an uninterrupted run writes.
const Files& completeRun() {
  static const Files files = [] {
    TestFolder folder;
    writeInputs(folder.path());
    EXPECT_EQ(testing::runVarno(folder.path(), {"SQUISH.CFG"}).status, 0);
    return filesIn(folder.path());
  }();
  return files;
}

// Every output old or new; backups hold the old content; the batch file is the
// old one with whole new lines, if any, after it.
void expectOldOrNew(const Files& now) {
  const Files old = inputFiles();
  for (const std::string& name : kOutputs) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(now.count(name));
    EXPECT_TRUE(now.at(name) == old.at(name) || now.at(name) == completeRun().at(name));
    const std::string backup = name.substr(0, name.find('.')) + ".VRN";
    if (now.count(backup) && name != "MSGAREA.BBS") {
      EXPECT_EQ(now.at(backup), old.at(name));
    }
  }
  const std::string& batch = now.at("ECHOES.TXT");
  const std::string& complete = completeRun().at("ECHOES.TXT");
  EXPECT_EQ(complete.compare(0, batch.size(), batch), 0);
  EXPECT_TRUE(batch.size() >= old.at("ECHOES.TXT").size() && batch.back() == '\n');
}

bool isLeftover(const std::string& name) {
  return name.starts_with(".varno-") || name.ends_with(".SWP");
}

std::vector<std::string> leftovers(const Files& files) {
  std::vector<std::string> names;
  for (const auto& [name, content] : files) {
    if (isLeftover(name)) names.push_back(name);
  }
  return names;
}

struct CutPoint {
  const char* after;  // console text after which the signal goes
  int signalNumber;
};

TEST(InterruptedRuns, EveryOutputIsOldOrNewAndTheNextRunCleansUp) {
  const CutPoint cuts[] = {
      {"<Squish.Cfg>", SIGKILL},   {"<Area Numbering>", SIGKILL}, {"[MsgArea.Ctl]", SIGKILL},
      {"[Max.Ctl]", SIGKILL},      {"[Golded.Cfg]", SIGKILL},     {"[Msgarea.Bbs]", SIGKILL},
      {"[Batch File]", SIGKILL},   {"<Squish.Cfg>", SIGINT},      {"[MsgArea.Ctl]", SIGTERM},
      {"[Golded.Cfg]", SIGHUP},    {"[Msgarea.Bbs]", SIGINT},     {"[Batch File]", SIGTERM},
  };
  for (const CutPoint& cut : cuts) {
    SCOPED_TRACE(std::string(cut.after) + " / signal " + std::to_string(cut.signalNumber));
    TestFolder folder;
    writeInputs(folder.path());
    RunningVarno run(folder.path(), {"SQUISH.CFG"});
    ASSERT_TRUE(run.waitFor(cut.after));
    run.signal(cut.signalNumber);
    const RunOutcome outcome = run.finish();
    const Files afterCut = filesIn(folder.path());
    expectOldOrNew(afterCut);
    if (outcome.status != 0 && cut.signalNumber != SIGKILL) {
      // A signal it could catch: the run cleaned up after itself. The batch file
      // is put back as it was, unless the run had finished appending to it
      // before the signal came (a short run may be that far by then).
      EXPECT_EQ(outcome.status, 128 + cut.signalNumber);
      EXPECT_EQ(leftovers(afterCut), std::vector<std::string>{});
      const std::string& batch = afterCut.at("ECHOES.TXT");
      EXPECT_TRUE(batch == inputFiles().at("ECHOES.TXT") || batch == completeRun().at("ECHOES.TXT"));
    }

    writeFile(folder.file("ECHOES.TXT"), inputFiles().at("ECHOES.TXT"));
    EXPECT_EQ(testing::runVarno(folder.path(), {"SQUISH.CFG"}).status, 0);
    const Files afterNext = filesIn(folder.path());
    EXPECT_EQ(leftovers(afterNext), std::vector<std::string>{});
    for (const std::string& name : kOutputs) EXPECT_EQ(afterNext.at(name), completeRun().at(name)) << name;
  }
}

TEST(InterruptedRuns, ATemporaryFileALiveRunHoldsIsLeftAlone) {
  TestFolder folder;
  writeInputs(folder.path());
  const std::string live = folder.file(".varno-new-Live01");
  writeFile(live, "being written");
  const int fd = ::open(live.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(testing::runVarno(folder.path(), {"SQUISH.CFG"}).status, 0);
  ::close(fd);
  EXPECT_EQ(readFile(live), "being written");
}

TEST(InterruptedRuns, TwoRunsAtOnceInOneFolder) {
  TestFolder folder;
  writeInputs(folder.path());
  RunningVarno first(folder.path(), {"SQUISH.CFG"});
  RunningVarno second(folder.path(), {"SQUISH.CFG"});
  const RunOutcome outcomes[] = {first.finish(), second.finish()};
  int completed = 0;
  for (const RunOutcome& outcome : outcomes) {
    if (outcome.status == 0) {
      ++completed;
    } else {
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.err, "ERROR: another run of VARNO is using the scratch files in this folder.\n");
    }
  }
  EXPECT_GE(completed, 1);
  const Files after = filesIn(folder.path());
  EXPECT_EQ(leftovers(after), std::vector<std::string>{});
  for (const std::string& name : kOutputs) EXPECT_EQ(after.at(name), completeRun().at(name)) << name;
}

}  // namespace
}  // namespace varno
