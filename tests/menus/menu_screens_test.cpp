/*
 * Covers how screens are picked and written. menuScreens builds one screen per used level and
 * usable key subset, with Hidden left out and at most one exclusive key per screen, and
 * screenCount must give the same number. The file also checks both orders of compareMenuNames, the
 * jump lines, isOpenTo, and writeScreen, which repeats the template body over the areas until they
 * run out.
 */
#include "menus/menu_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menus/menu_list.h"
#include "menus/menu_test_support.h"

namespace varno {
namespace {

using testing::readFile;
using Names = std::vector<std::string>;

// Each label is followed by a space, so an empty screen list gives "".
std::string labels(const std::vector<MenuScreen>& screens) {
  std::string text;
  for (const MenuScreen& screen : screens) text += screen.label + " ";
  return text;
}

TEST(Screens, EveryKeySubsetPerUsedLevelWithAtMostOneExclusiveKey) {
  struct {
    const char* usedLevels;
    const char* usedKeys;
    const char* exclusiveKeys;
    const char* labels;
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
  // The expected labels list screens from the highest level down. Within a level, subsets with
  // more keys come first and the empty subset comes last.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.usedLevels) + " / " + c.usedKeys + " / " + c.exclusiveKeys);
    const std::vector<MenuScreen> screens =
        menuScreens(c.usedLevels, KTags2Set(c.usedKeys), KTags2Set(c.exclusiveKeys));
    EXPECT_EQ(labels(screens), c.labels);
    // screenCount must agree with the number of screens actually built.
    EXPECT_EQ(screenCount(c.usedLevels, KTags2Set(c.usedKeys), KTags2Set(c.exclusiveKeys)), screens.size());
    // Every label must decode back to the screen's level and key set.
    for (const MenuScreen& screen : screens) {
      EXPECT_EQ(screen.level, PTag2Ord(screen.label.front()));
      EXPECT_EQ(screen.keys, KTags2Set(screen.label.substr(1)));
    }
  }
}

Names sortedNames(Names names, bool numerical) {
  std::sort(names.begin(), names.end(),
            [&](const std::string& a, const std::string& b) { return compareMenuNames(a, b, numerical); });
  return names;
}

// Numerical order compares length first, then bytes: "A9", "B1" and "a1" all have length 2, 'A' <
// 'B' < 'a', and "A10" comes last. Plain order is byte order throughout, so "10" sorts before "2".
TEST(MenuNameOrder, PlainIsByteOrderNumericalIsLengthFirst) {
  EXPECT_EQ(sortedNames({"100", "2", "10", "1"}, false), (Names{"1", "10", "100", "2"}));
  EXPECT_EQ(sortedNames({"100", "2", "10", "1"}, true), (Names{"1", "2", "10", "100"}));
  EXPECT_EQ(sortedNames({"A10", "A9", "B1", "a1"}, true), (Names{"A9", "B1", "a1", "A10"}));
  EXPECT_EQ(sortedNames({"A10", "A9", "B1", "a1"}, false), (Names{"A10", "A9", "B1", "a1"}));
  // Equal names must not compare as less under either order, which std::sort needs for a valid
  // ordering.
  EXPECT_FALSE(compareMenuNames("7", "7", true));
  EXPECT_FALSE(compareMenuNames("7", "7", false));
}

class MenuScreensTest : public testing::MenuStoreFixture {
 protected:
  // EXPECT instead of ASSERT lets the text read back still be compared when opening or finishing
  // the file fails.
  std::string written(const std::function<void(OutputFile&)>& write) {
    OutputFile out;
    const std::string path = folder.file("OUT.BBS");
    EXPECT_TRUE(out.open(path, OutputFile::Mode::Replace));
    write(out);
    EXPECT_TRUE(out.finish());
    return readFile(path);
  }

  // A screen over the areas named, in that order.
  std::string screen(const MenuTemplate& menuTemplate, const char* label, const Names& names) {
    // Views are taken in a second loop, once every value is in place, so that no push_back can
    // move a value after its views exist.
    std::vector<TokenValues> values;
    for (const std::string& name : names) {
      values.push_back({name, "TAG" + name, "Area " + name, "G" + name, "0", "0"});
    }
    std::vector<TokenViews> areas;
    for (const TokenValues& area : values) areas.push_back(viewsOf(area));
    std::size_t next = 0;
    // `label + 1` skips the level letter, so the remaining characters are the screen's keys.
    const MenuScreen menuScreen{PTag2Ord(label[0]), KTags2Set(label + 1), label};
    return written([&](OutputFile& out) {
      writeScreen(console, menuTemplate, out, menuScreen, 1,
                  [&]() -> const TokenViews* { return next < areas.size() ? &areas[next++] : nullptr; });
    });
  }
};

TEST_F(MenuScreensTest, JumpLinesNameLevelKeysAndLabel) {
  const std::vector<MenuScreen> screens = {{10, KTags2Set("1A"), "S1A"}, {3, 0, "N"}};
  EXPECT_EQ(written([&](OutputFile& out) { writeJumpLines(screens, out); }),
            "[GE S][ifkey]1A [goto !S1A]\r\n[GE N][goto !N]\r\n");
}

// An area is open to a screen whose level is at least its own and that holds all of its keys. W
// with key 1 fails on W (the key is missing) and on N1 (the level is too low). T passes on S1A,
// and H passes nowhere.
TEST(ScreenSelection, AnAreaIsOpenToScreensOfItsLevelOrAboveWithAllItsKeys) {
  struct {
    char level;
    const char* keys;
    const char* screen;
    bool open;
  } const cases[] = {
      {'N', "", "N", true},     {'N', "", "W", true},    {'W', "1", "W", false}, {'W', "1", "W1", true},
      {'W', "1", "N1", false},  {'S', "1A", "S1A", true}, {'S', "1A", "SA", false}, {'T', "A", "S1A", true},
      {'H', "", "S1A", false},
  };
  for (const auto& c : cases) {
    const MenuScreen screen{PTag2Ord(c.screen[0]), KTags2Set(c.screen + 1), c.screen};
    EXPECT_EQ(isOpenTo(PTag2Ord(c.level), KTags2Set(c.keys), screen), c.open) << c.level << c.keys << " " << c.screen;
  }
}

// Each body line of two "%n--" fields takes two areas. With five areas the third line has only 5,
// and its second field becomes four blanks.
TEST_F(MenuScreensTest, TheLastCycleIsCompletedWithBlankFields) {
  MenuTemplate menuTemplate;
  menuTemplate.body = {"%n-- %n--"};
  EXPECT_EQ(screen(menuTemplate, "N", {"1", "2", "3", "4", "5"}),
            "[/!N]1    2   \r\n3    4   \r\n5        \r\n[goto !footer]\r\n");

  // Lines with a "%" but no token take no area and come once per cycle.
  menuTemplate.body = {"%T------ %i-----", "-- 100% --"};
  // A line with no token takes no area, so "-- 100% --" comes once after each area's line.
  EXPECT_EQ(screen(menuTemplate, "N", {"3", "1"}),
            "[/!N]TAG3     Area 3 \r\n-- 100% --\r\nTAG1     Area 1 \r\n-- 100% --\r\n[goto !footer]\r\n");
}

TEST_F(MenuScreensTest, AnEmptyScreenIsItsLabelAndTheFooterJump) {
  MenuTemplate menuTemplate;
  menuTemplate.body = {"%n--"};
  EXPECT_EQ(screen(menuTemplate, "S", {}), "[/!S][goto !footer]\r\n");
}

// The body takes no area, so cycling it until the areas run out would never end; it is written
// once and the areas are left unlisted.
TEST_F(MenuScreensTest, ABodyWithoutTokensIsWrittenOnceNotForever) {
  MenuTemplate menuTemplate;
  menuTemplate.body = {"We are 100% online", "50%"};
  EXPECT_EQ(screen(menuTemplate, "N", {"1", "2"}), "[/!N]We are 100% online\r\n50%\r\n[goto !footer]\r\n");
}

}  // namespace
}  // namespace varno
