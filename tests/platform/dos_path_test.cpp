/*
 * Checks that resolveDosPath respells a path given in any letter case to the spelling found on
 * disk, one component at a time, and keeps the given spelling of whatever it cannot find.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace varno {
namespace {

using testing::TestFolder;
using testing::writeFile;

TEST(DosPath, FindsEachComponentExactlyFirstThenIgnoringCase) {
  TestFolder folder;
  writeFile(folder.file("Bbs/timed.cfg"), "x");
  writeFile(folder.file("Bbs/Both"), "mixed");
  writeFile(folder.file("Bbs/BOTH"), "upper");
  const std::string root = folder.path();
  EXPECT_EQ(resolveDosPath(root + "/BBS/TIMED.CFG"), root + "/Bbs/timed.cfg");
  // Both Both and BOTH exist, so an exact match wins over a case-insensitive one, while bbs finds
  // Bbs only by ignoring case.
  EXPECT_EQ(resolveDosPath(root + "/bbs/BOTH"), root + "/Bbs/BOTH");
  EXPECT_EQ(resolveDosPath(root + "/Bbs/Both"), root + "/Bbs/Both");
}

TEST(DosPath, DropsATrailingDot) {
  TestFolder folder;
  writeFile(folder.file("config"), "x");
  EXPECT_EQ(resolveDosPath(folder.path() + "/CONFIG."), folder.path() + "/config");
}

TEST(DosPath, KeepsTheGivenSpellingOfWhatDoesNotExist) {
  TestFolder folder;
  writeFile(folder.file("bbs/x"), "x");
  // Only the existing bbs is respelled; NEW and everything after it keep the spelling given.
  EXPECT_EQ(resolveDosPath(folder.path() + "/BBS/NEW/MSGAREA.CTL"), folder.path() + "/bbs/NEW/MSGAREA.CTL");
  EXPECT_EQ(resolveDosPath("RELATIVE.CFG"), "RELATIVE.CFG");
  EXPECT_EQ(resolveDosPath(""), "");
}

}  // namespace
}  // namespace varno
