// The stock sample tosser configuration, with a few of our directives added,
// must go through without a single error.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_binary.h"
#include "support/test_folder.h"

namespace varno {
namespace {

TEST(RealWorldConfiguration, StockSampleRunsCleanly) {
  // VARNO_REALWORLD_DIR comes from the build, and without the sample the test is skipped rather
  // than failed.
  const std::string sample = std::string(VARNO_REALWORLD_DIR) + "/maximus303-unix-etc/squish.cfg";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "real-world data not present";
  testing::TestFolder folder;
  // MAXALL, MSGAREACTL and MAXDEF go before the sample and MAXOPT after it. The CR LF before
  // MAXOPT puts it on a line of its own even if the sample lacks a final line end.
  testing::writeFile(folder.file("SQUISH.CFG"), "MAXALL\r\nMSGAREACTL MSGAREA.CTL\r\nMAXDEF MsgAccess Normal\r\n" +
                                                    testing::readFile(sample) + "\r\nMAXOPT Public and Private\r\n");
  const testing::RunOutcome outcome = testing::runVarno(folder.path(), {"SQUISH.CFG", "/"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find("4 areas read.  4 Maximus areas. "), std::string::npos);
  const std::string control = testing::readFile(folder.file("MSGAREA.CTL"));
  // MsgAccess Normal comes from the MAXDEF line put before the sample.
  EXPECT_NE(control.find("  MsgName     NETMAIL\r\n  MsgInfo     NETMAIL\r\n  MsgAccess   Normal\r\n"
                         "  Netmail     /var/max/spool/netmail\r\n"),
            std::string::npos);
  EXPECT_FALSE(testing::fileExists(folder.file("M_DATA.SWP")));
}

}  // namespace
}  // namespace varno
