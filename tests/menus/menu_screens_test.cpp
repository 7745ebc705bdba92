#include "menus/menu_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menus/menu_test_support.h"

namespace varno {
namespace {

using testing::readFile;
using Names = std::vector<std::string>;

TEST(ScreenNames, EveryKeySubsetPerUsedLevelWithAtMostOneExclusiveKey) {
  struct {
    const char* usedLevels;
    const char* usedKeys;
    const char* exclusiveKeys;
    const char* screenNames;
  } const cases[] = {
      {"S", "12", "", "S12 S1 S2 S "},
      {"S", "12A", "12", "S1A S1 S2A S2 SA S "},
      {"S", "1AB", "AB", "S1A S1B S1 SA SB S "},
      {"N", "1", "AB", "N1 N "},              // exclusive keys nobody uses change nothing
      {"NHDS", "", "", "S N D "},             // Sysop down; Hidden gets no screen
      {"WN", "1", "", "W1 W N1 N "},
      {"H", "1", "", ""},
      {"", "12", "", ""},
  };
  for (const auto& c : cases) {
    MenuRun run;
    run.usedLevels = c.usedLevels;
    run.usedKeys = KTags2Set(c.usedKeys);
    run.exclusiveKeys = KTags2Set(c.exclusiveKeys);
    buildScreenNames(run);
    EXPECT_EQ(run.screenNames, c.screenNames) << c.usedLevels << " / " << c.usedKeys << " / " << c.exclusiveKeys;
    const auto names = static_cast<std::uint64_t>(std::count(run.screenNames.begin(), run.screenNames.end(), ' '));
    EXPECT_EQ(screenCount(run), names) << c.usedLevels << " / " << c.usedKeys << " / " << c.exclusiveKeys;
  }
}

Names sortedNames(Names names, bool numerical) {
  std::sort(names.begin(), names.end(),
            [&](const std::string& a, const std::string& b) { return compareMenuNames(a, b, numerical); });
  return names;
}

TEST(MenuNameOrder, PlainIsByteOrderNumericalIsLengthFirst) {
  EXPECT_EQ(sortedNames({"100", "2", "10", "1"}, false), (Names{"1", "10", "100", "2"}));
  EXPECT_EQ(sortedNames({"100", "2", "10", "1"}, true), (Names{"1", "2", "10", "100"}));
  EXPECT_EQ(sortedNames({"A10", "A9", "B1", "a1"}, true), (Names{"A9", "B1", "a1", "A10"}));
  EXPECT_EQ(sortedNames({"A10", "A9", "B1", "a1"}, false), (Names{"A10", "A9", "B1", "a1"}));
  EXPECT_FALSE(compareMenuNames("7", "7", true));
  EXPECT_FALSE(compareMenuNames("7", "7", false));
}

class MenuScreensTest : public testing::MenuStoreFixture {
 protected:
  std::string written(const std::function<void(OutputFile&)>& write) {
    OutputFile out;
    const std::string path = folder.file("OUT.BBS");
    EXPECT_TRUE(out.open(path, OutputFile::Mode::Replace));
    write(out);
    EXPECT_TRUE(out.finish());
    return readFile(path);
  }

  MenuRun run;
};

TEST_F(MenuScreensTest, JumpLinesNameLevelKeysAndLabel) {
  run.screenNames = "S1A N ";
  EXPECT_EQ(written([&](OutputFile& out) { writeJumpLines(run, out); }),
            "[GE S][ifkey]1A [goto !S1A]\r\n[GE N][goto !N]\r\n");
}

TEST_F(MenuScreensTest, ScreensListTheMaximusAreasOpenToTheirLevelAndKeys) {
  addArea("10", 'N');
  addArea("9", 'N');
  addArea("2", 'W', "1");
  addArea("1", 'S', "1A");
  addArea("3", 'H');
  addArea("4", 'N', "", AreaFlags::Publ | AreaFlags::NoMax);
  addArea("5", 'N', "", AreaFlags::Publ | AreaFlags::PassThru);
  addArea("6", 'T', "A");

  EXPECT_EQ(collectScreenAreas(run, store, PTag2Ord('N'), 0), (Names{"10", "9"}));
  EXPECT_EQ(collectScreenAreas(run, store, PTag2Ord('W'), 0), (Names{"10", "9"}));
  EXPECT_EQ(collectScreenAreas(run, store, PTag2Ord('W'), KTags2Set("1")), (Names{"10", "2", "9"}));
  EXPECT_EQ(collectScreenAreas(run, store, PTag2Ord('S'), KTags2Set("A")), (Names{"10", "6", "9"}));
  EXPECT_EQ(collectScreenAreas(run, store, PTag2Ord('S'), KTags2Set("1A")), (Names{"1", "10", "2", "6", "9"}));
  EXPECT_EQ(collectScreenAreas(run, store, PTag2Ord('T'), KTags2Set("1")), Names{});
  run.numerical = true;
  EXPECT_EQ(collectScreenAreas(run, store, PTag2Ord('S'), KTags2Set("1A")), (Names{"1", "2", "6", "9", "10"}));
}

TEST_F(MenuScreensTest, TheLastCycleIsCompletedWithBlankFields) {
  for (const char* name : {"1", "2", "3", "4", "5"}) addArea(name, 'N');
  run.menuTemplate.body = {"%n-- %n--"};
  EXPECT_EQ(written([&](OutputFile& out) { writeScreen(run, store, out, "N", {"1", "2", "3", "4", "5"}); }),
            "[/!N]1    2   \r\n3    4   \r\n5        \r\n[goto !footer]\r\n");

  // Lines with a "%" but no token take no area and come once per cycle.
  run.menuTemplate.body = {"%T------ %i-----", "-- 100% --"};
  EXPECT_EQ(written([&](OutputFile& out) { writeScreen(run, store, out, "N", {"3", "1"}); }),
            "[/!N]TAG3     Area 3 \r\n-- 100% --\r\nTAG1     Area 1 \r\n-- 100% --\r\n[goto !footer]\r\n");
}

TEST_F(MenuScreensTest, AnEmptyScreenIsItsLabelAndTheFooterJump) {
  run.menuTemplate.body = {"%n--"};
  EXPECT_EQ(written([&](OutputFile& out) { writeScreen(run, store, out, "S", {}); }), "[/!S][goto !footer]\r\n");
}

TEST_F(MenuScreensTest, ABodyWithoutTokensIsWrittenOnceNotForever) {
  addArea("1", 'N');
  addArea("2", 'N');
  run.menuTemplate.body = {"We are 100% online", "50%"};
  EXPECT_EQ(written([&](OutputFile& out) { writeScreen(run, store, out, "N", {"1", "2"}); }),
            "[/!N]We are 100% online\r\n50%\r\n[goto !footer]\r\n");
}

}  // namespace
}  // namespace varno
