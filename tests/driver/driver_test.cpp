// The program run in-process: every way a run can end, with its status and
// console, and the files it leaves.
#include "driver/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "areas/area_store.h"
#include "support/captured_console.h"
#include "support/test_folder.h"

namespace varno {
namespace {

using testing::readFile;
using testing::writeFile;

// The current folder is the run's folder while a test runs.
class DriverTest : public ::testing::Test {
 protected:
  // The run opens SQUISH.CFG and its scratch file by relative names, so the test folder becomes
  // the current folder. TearDown puts the old one back before the folder is removed.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  // Each run on a console of its own, as each process has.
  int run(const std::vector<std::string>& arguments) {
    // emplace destroys the previous console first, so takeOut and takeErr hold only this run's
    // text.
    console.emplace();
    return runProgram(*console, arguments);
  }

  testing::TestFolder folder;
  std::optional<testing::CapturedConsole> console{std::in_place};

 private:
  std::filesystem::path previous_;
};

// The fatal cases check this as the start of the output; the refused run and --version print no
// banner.
constexpr const char* kBanner = "\n VARNO  \n    version 1.97B\n\n====================\n";

TEST_F(DriverTest, ANormalRunEndsWithStatus0AndCleansUp) {
  writeFile("SQUISH.CFG", "MAXALL\nMSGAREACTL MSGAREA.CTL\nECHOAREA A /a\n");
  EXPECT_EQ(run({"SQUISH.CFG"}), 0);
  EXPECT_EQ(console->takeOut(), std::string(kBanner) +
                                   "<Squish.Cfg>      Reading SQUISH.CFG.\n1 areas read.  1 Maximus areas. \n"
                                   "--------------------\n--------------------\n<Area Numbering> \n"
                                   "1 area numbers added.                 \n====================\n"
                                   "[MsgArea.Ctl]     \n1 areas written. \n--------------------\nCleaning up. \n");
  // Output lines end in CR LF, the single area is numbered 01, and the scratch file M_DATA.SWP is
  // gone at the end.
  EXPECT_EQ(readFile("MSGAREA.CTL").substr(0, 9), "Area 01\r\n");
  EXPECT_FALSE(testing::fileExists("M_DATA.SWP"));
}

// The version names the libraries, whose own versions vary from one system to
// another; like --help it creates nothing.
TEST_F(DriverTest, VersionNamesTheLibrariesAndCreatesNothing) {
  EXPECT_EQ(run({"SQUISH.CFG", "--version"}), 0);
  const std::string out = console->takeOut();
  EXPECT_TRUE(out.starts_with("varno 1.97B\nPCRE2 10.")) << out;
  EXPECT_NE(out.find("\ndtl 1."), std::string::npos) << out;
  EXPECT_EQ(console->takeErr(), "");
  // Not even the scratch file is created.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(DriverTest, FatalEndsCarryTheirStatusAndMessage) {
  const struct {
    const char* name;
    const char* configuration;  // SQUISH.CFG, or nothing
    std::vector<std::string> arguments;
    int status;
    std::string outEnd;
    std::string err;
  } cases[] = {
      {"usage", nullptr, {}, 1, "====================\nCommand is: VARNO <squish.cfg>\n", ""},
      {"configuration not opened", nullptr, {"NOSUCH.CFG"}, 1, "====================\n\nERROR: NOSUCH.CFG not opened! \n",
       ""},
      {"invalid key", "ECHOAREA A /a\nMAXOPT MsgAccess Normal/9\n", {"SQUISH.CFG"}, 1,
       "<Squish.Cfg>      Reading SQUISH.CFG.\n",
       "SQUISH.CFG:2: invalid key '9' in MSGACCESS Normal/9\nInvalid keytag passed to 'KTag2Ord'."},
      {"AREA.DAT not opened", "AREADAT NONE.DAT\n", {"SQUISH.CFG"}, 1,
       "--------------------\n--------------------\n\nERROR: NONE.DAT not opened! \n", ""},
      {"menu template", "BBSFILE MENU.BBS NONE.TPL\n", {"SQUISH.CFG"}, 1, "====================\n",
       "SQUISH.CFG:1: the menu template NONE.TPL cannot be opened: No such file or directory\n"
       ".BBS template file 'NONE.TPL'not opened! "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only cases with a configuration write one. The first two run before any SQUISH.CFG exists,
    // and later cases overwrite it.
    if (c.configuration) writeFile("SQUISH.CFG", c.configuration);
    EXPECT_EQ(run(c.arguments), c.status);
    const std::string out = console->takeOut();
    // The banner is checked as a prefix and outEnd as a suffix, so the text between them may vary;
    // standard error must match exactly.
    EXPECT_EQ(out.substr(0, std::string(kBanner).size()), kBanner);
    ASSERT_GE(out.size(), c.outEnd.size());
    EXPECT_EQ(out.substr(out.size() - c.outEnd.size()), c.outEnd);
    EXPECT_EQ(console->takeErr(), c.err);
  }
}

// A prefix has 9999 numbers. The areas beyond them stay nameless: they are
// reported one line each, left out of MSGAREA.CTL, and the run fails.
TEST_F(DriverTest, AreasBeyondTheNumbersOfAPrefixAreReportedAndLeftOut) {
  std::string configuration = "MAXALL\nMSGAREACTL MSGAREA.CTL\n";
  // Tags run from E0 to E10000 in the default group. Numbers 1 to 9999 go to E0 through E9998, so
  // Area 9999 is E9998, and E9999 and E10000 are left nameless.
  for (int i = 0; i < 10001; ++i) configuration += "ECHOAREA E" + std::to_string(i) + " /e\n";
  configuration += "MAXGROUP B\nECHOAREA LAST /last\n";
  writeFile("SQUISH.CFG", configuration);
  EXPECT_EQ(run({"SQUISH.CFG"}), 1);
  const std::string out = console->takeOut();
  const std::string report = "ERROR : Area number exceeds 10,000 per group.\n";
  const std::size_t first = out.find(report);
  ASSERT_NE(first, std::string::npos);
  // The second report directly follows the first and no third comes, one for each nameless area.
  EXPECT_EQ(out.find(report, first + report.size()), first + report.size());
  EXPECT_EQ(out.find(report, first + 2 * report.size()), std::string::npos);
  EXPECT_NE(out.find("10002 area numbers added.                 \n"), std::string::npos);
  // The 9999 numbered E areas plus LAST make the 10000 written.
  EXPECT_NE(out.find("[MsgArea.Ctl]     \n10000 areas written. \n"), std::string::npos);

  const std::string control = readFile("MSGAREA.CTL");
  // No nameless area reaches the file.
  EXPECT_EQ(control.find("Area \r\n"), std::string::npos);
  EXPECT_NE(control.find("Area 9999\r\n\r\n  MsgName     E9998\r\n"), std::string::npos);
  // LAST, under group B, starts its own counter at B01.
  EXPECT_NE(control.find("Area B01\r\n\r\n  MsgName     LAST\r\n"), std::string::npos);
}

TEST_F(DriverTest, AFolderInUseByAnotherRunIsRefusedBeforeTheBanner) {
  // Another store open in the same folder holds the scratch files. The run then prints nothing to
  // standard output and fails with status 1. M_DATA.SWP stays in place for the other store, which
  // is closed only afterwards.
  AreaStore other;
  other.open(".");
  writeFile("SQUISH.CFG", "ECHOAREA A /a\n");
  EXPECT_EQ(run({"SQUISH.CFG"}), 1);
  EXPECT_EQ(console->takeOut(), "");
  EXPECT_EQ(console->takeErr(), "ERROR: another run of VARNO is using the scratch files in this folder.\n");
  EXPECT_TRUE(testing::fileExists("M_DATA.SWP"));
  other.close();
}

}  // namespace
}  // namespace varno
