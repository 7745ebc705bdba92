/*
 * Tests how configuration lines build areas and settings. processLine feeds each line into a Run,
 * which holds the area store, the current area, the settings and the counters. An area line starts
 * a new current area and commits the one before it, while option lines change the current area or
 * the settings. applyMaxOption and undoMaxOption are also tested on bare records.
 */
#include <gtest/gtest.h>

#include "driver/area_lines.h"
#include "driver/config_reader.h"
#include "driver/max_options.h"
#include "support/captured_console.h"
#include "support/meter_text.h"
#include "support/test_folder.h"

namespace varno {
namespace {

class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.store.open(folder.path());
    run.currentArea = AreaRecord::fromTemplate(run.areaTemplate);
  }
  void TearDown() override { run.store.close(); }

  void read(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) processLine(run, line);
  }

  testing::TestFolder folder;
  testing::CapturedConsole console;
  // Declared after the console the run is built on, so the console is constructed first and
  // outlives the run.
  varno::Run run{console};
};

TEST_F(ConfigurationTest, AreaLineGivesTagPathOptionsAndNodes) {
  // The -p address matches the second ADDRESS line, so originAddress is its index, 1. With no
  // description given, the tag is used. Once the nodes begin, the later -0 is kept as a node.
  read({"ADDRESS 2:123/999", "ADDRESS 2:123/456", "ECHOAREA FIDO_SYSOP D:\\MSG\\SYSOP -$ -p2:123/456 1:234/5 z:1/2 -0"});
  const AreaRecord& area = run.currentArea;
  EXPECT_EQ(area.tag(), "FIDO_SYSOP");
  EXPECT_EQ(area.path(), "D:\\MSG\\SYSOP");
  EXPECT_EQ(area.flags(), AreaFlags::Defaults | AreaFlags::Echo | AreaFlags::SquishFormat);
  EXPECT_EQ(area.description(), "FIDO_SYSOP");
  EXPECT_EQ(area.originAddress(), 1);
  EXPECT_EQ(area.nodeList(), "1:234/5 z:1/2 -0 ");
}

TEST_F(ConfigurationTest, TheFirstNodeIsUpperCasedAndTheOthersKeptAsWritten) {
  read({"NETAREA NET C:\\NET -x abc:1/2 def:3/4"});
  // Only the first node is upper-cased (ABC:1/2); def:3/4 keeps its case. NETAREA makes a Net
  // area.
  EXPECT_EQ(run.currentArea.nodeList(), "ABC:1/2 def:3/4 ");
  EXPECT_EQ(run.currentArea.kind(), AreaKind::Net);
}

// However the nodes are spaced, each is followed by exactly one blank.
TEST_F(ConfigurationTest, NodesAreJoinedBySingleBlanksWhateverTheirSpacing) {
  const struct {
    const char* nodes;
    const char* list;
  } cases[] = {
      {"a:1/1", "A:1/1 "},
      {"a:1/1   ", "A:1/1 "},
      {"a:1/1 b:2/2 c:3/3", "A:1/1 b:2/2 c:3/3 "},
      {"a:1/1  b:2/2\tc:3/3 \t", "A:1/1 b:2/2 c:3/3 "},
      {"a:1/1\t\tb:2/2   c:3/3", "A:1/1 b:2/2 c:3/3 "},
      {"a:1/1 b:2/2 ", "A:1/1 b:2/2 "},
  };
  for (const auto& c : cases) {
    // Each ECHOAREA line makes a new current area, so the cases do not add to one node list.
    read({std::string("ECHOAREA T C:\\T -$ ") + c.nodes});
    EXPECT_EQ(run.currentArea.nodeList(), c.list) << c.nodes;
  }
}

TEST_F(ConfigurationTest, RenumOptionsAreSixteenBitNumbersWithoutWrapping) {
  // 99999 is clamped to 32767, the largest signed 16-bit value. Wrapping would have given 99999 -
  // 65536 = 34463, which reads as -31073 when signed.
  read({"ECHOAREA A C:\\A -$d30 -$m99999"});
  EXPECT_EQ(run.currentArea.renumDays(), 30);
  EXPECT_EQ(run.currentArea.renumMax(), 32767);
}

TEST_F(ConfigurationTest, PAddressesCompareIgnoringCaseAndUnknownOnesGiveMinusOne) {
  // The -p address, domain included, equals the second ADDRESS line, giving index 1. An address
  // that no ADDRESS line names gives -1.
  read({"ADDRESS 2:123/456", "ADDRESS 2:123/457@fidonet", "ECHOAREA A C:\\A -p2:123/457@fidonet"});
  EXPECT_EQ(run.currentArea.originAddress(), 1);
  read({"ECHOAREA B C:\\B -p9:9/9"});
  EXPECT_EQ(run.currentArea.originAddress(), -1);
}

TEST_F(ConfigurationTest, CommitsAreCountedAndTickTheMeterEveryTenthArea) {
  // LAST has no area line after it, so commitCurrentArea stores it and brings the store to 26.
  // Only LAST follows MAXALL, so it alone counts as a Maximus area.
  for (int i = 0; i < 25; ++i) processLine(run, "ECHOAREA T" + std::to_string(i) + " C:\\X");
  processLine(run, "MAXALL");
  processLine(run, "ECHOAREA LAST C:\\X");
  commitCurrentArea(run);
  EXPECT_EQ(run.areasRead, 26);
  EXPECT_EQ(run.maximusAreas, 1);
  EXPECT_EQ(run.store.areaCount(), 26);
  // The meter shows the area counts 0, 10 and 20; 26 is never shown.
  EXPECT_EQ(testing::shownSecondFigures(console.out(), "  Memory ", "K  Areas "),
            (std::vector<std::string>{"   0", "  10", "  20"}));
}

TEST(OptionNormalisation, FoldsTabsAndBlanksAndUpperCases) {
  // Runs of blanks and tabs become one blank, the ends are trimmed and the text is upper-cased.
  // Empty input stays empty.
  EXPECT_EQ(normaliseOption("  public \t and\t\tPrivate  "), "PUBLIC AND PRIVATE");
  EXPECT_EQ(normaliseOption(""), "");
}

TEST(MaxOptions, EachFormChangesItsFields) {
  const struct {
    const char* option;
    std::uint32_t flags;
    PrivLevel level;
    KeySet keys;
    const char* origin;
    const char* extra;
  } cases[] = {
      {"MsgAccess Normal/18A", AreaFlags::Defaults, 3, 0x181, "", nullptr},
      {"msgaccess n/18a", AreaFlags::Defaults, 3, 0x181, "", nullptr},
      {"MSGACCESS H", AreaFlags::Defaults, 11, 0, "", nullptr},
      {"MSGACCESS /1", AreaFlags::Defaults, 1, 0x1, "", nullptr},
      {"MSGACCESS", AreaFlags::Defaults, 1, 0, "", nullptr},
      {"PRIVATE AND PUBLIC", AreaFlags::Defaults | AreaFlags::Priv, 1, 0, "", nullptr},
      {"private only", (AreaFlags::Defaults | AreaFlags::Priv) & ~AreaFlags::Publ, 1, 0, "", nullptr},
      {"Read-Only", AreaFlags::Defaults | AreaFlags::RO, 1, 0, "", nullptr},
      {"USE  REALNAME", AreaFlags::Defaults | AreaFlags::RealName, 1, 0, "", nullptr},
      {"Anonymous OK", AreaFlags::Defaults | AreaFlags::AnonOK, 1, 0, "", nullptr},
      {"ORIGIN 2:123/456 My BBS - Call us", AreaFlags::Defaults, 1, 0, "My BBS - Call us", nullptr},
      {"ORIGIN 2:123/456@fidonet My BBS", AreaFlags::Defaults, 1, 0, "My BBS", nullptr},
      {"ORIGIN 2:123/456", AreaFlags::Defaults, 1, 0, "", nullptr},
      {"PUBLIC ONLY PLEASE", AreaFlags::Defaults, 1, 0, "", "PUBLIC ONLY PLEASE"},
      {"Renum\tDays  30", AreaFlags::Defaults, 1, 0, "", "RENUM DAYS 30"},
  };
  testing::CapturedConsole console;
  // Each option goes to a fresh record, so every row is the defaults plus that option alone.
  // Keywords match in any letter case, and n/18a acts as Normal/18A. After ORIGIN the address,
  // with or without a domain, is dropped and the rest becomes the origin text. An option that is
  // not recognised is kept, normalised, as an extra line.
  for (const auto& c : cases) {
    AreaRecord area;
    // SQUISH.CFG:1 is the place put before any message about the option, as in "SQUISH.CFG:2:
    // invalid key".
    applyMaxOption(console, area, c.option, "SQUISH.CFG:1");
    EXPECT_EQ(area.flags(), c.flags) << c.option;
    EXPECT_EQ(area.privLevel(), c.level) << c.option;
    EXPECT_EQ(area.keys(), c.keys) << c.option;
    EXPECT_EQ(area.originText(), c.origin) << c.option;
    if (c.extra) {
      ASSERT_TRUE(area.extraLines().has_value()) << c.option;
      EXPECT_EQ(area.extraLines()->back(), c.extra);
    } else {
      EXPECT_FALSE(area.extraLines().has_value()) << c.option;
    }
  }
}

TEST(MaxOptions, UndoReversesOnTheTemplate) {
  testing::CapturedConsole console;
  AreaRecord areaTemplate;
  // Style Quote is applied twice, so the template holds two copies of that extra line.
  for (const char* option : {"MSGACCESS S/1", "PUBLIC AND PRIVATE", "READ-ONLY", "Style Quote", "Style Quote"}) {
    applyMaxOption(console, areaTemplate, option, "SQUISH.CFG:1");
  }
  // Undoing MSGACCESS with any argument resets the level and the keys. PUBLIC ONLY leaves Priv
  // set. The spaced style quote matches once normalised and removes one copy. An unknown option
  // changes nothing.
  undoMaxOption(areaTemplate, "msgaccess whatever");
  undoMaxOption(areaTemplate, "PUBLIC ONLY");
  undoMaxOption(areaTemplate, "read-only");
  undoMaxOption(areaTemplate, "style   quote");
  undoMaxOption(areaTemplate, "not there");
  EXPECT_EQ(areaTemplate.privLevel(), 1);
  EXPECT_EQ(areaTemplate.keys(), 0u);
  EXPECT_EQ(areaTemplate.flags(), AreaFlags::Defaults | AreaFlags::Priv);
  EXPECT_EQ(*areaTemplate.extraLines(), ExtraLines{"STYLE QUOTE"});
  undoMaxOption(areaTemplate, "PUBLIC AND PRIVATE");
  EXPECT_EQ(areaTemplate.flags(), AreaFlags::Defaults);
  undoMaxOption(areaTemplate, "PRIVATE ONLY");
  EXPECT_EQ(areaTemplate.flags(), (AreaFlags::Defaults | AreaFlags::Priv) & ~AreaFlags::Publ);
}

TEST_F(ConfigurationTest, MaxAreaTakesTheTextAfterTheGroupWhateverTheSpacing) {
  // The group is the first word after MAXAREA. The description is the rest, with its ends trimmed
  // and its inner spacing kept.
  read({"ECHOAREA A C:\\A", "MAXAREA   E \t Echo areas of the net  "});
  EXPECT_EQ(run.currentArea.group(), "E");
  EXPECT_EQ(run.currentArea.description(), "Echo areas of the net");
  EXPECT_EQ(run.currentArea.descPriority(), 4);
  EXPECT_FALSE(run.currentArea.has(AreaFlags::NoMax));
}

// The arguments are what follows the keyword, wherever the keyword stands: a
// tab before it is not cut into the arguments.
TEST_F(ConfigurationTest, ArgumentsFollowTheKeywordAfterALeadingTab) {
  // A line starting with a semicolon still carries its MAXOPT directive. The ORIGIN text is
  // trimmed, and the batch format is everything after the file name, the kinds and the filter.
  read({"\tORIGIN  My BBS ", "ECHOAREA A C:\\A", ";\tMAXOPT Private Only", "\tBATFILE B.BAT E * echo %t"});
  EXPECT_EQ(run.settings.defaultOrigin, "My BBS");
  EXPECT_TRUE(run.currentArea.has(AreaFlags::Priv));
  EXPECT_FALSE(run.currentArea.has(AreaFlags::Publ));
  ASSERT_EQ(run.settings.batchGroups.size(), 1u);
  EXPECT_EQ(run.settings.batchGroups[0].lineFormat, "echo %t");
}

TEST_F(ConfigurationTest, BatchAndMenuAndListDirectivesFillTheSettings) {
  // The first BATFILE keeps the double blank in its format, and a BATFILE with only a file name
  // leaves the other fields empty. FIDONA names add up across lines, whatever the keyword's case.
  // The last BBSFILE gives exclusive keys 12 and an upper-cased sort.
  read({"BATFILE MKDIRS.BAT ENLB * MD  %p", "BATFILE X.BAT", "BBSFILE MSGAREA.BBS MENU.TPL", "FIDONA A.NA B.NA",
        "fidona C.NA", "BBSFILE L T 12 numerical"});
  ASSERT_EQ(run.settings.batchGroups.size(), 2u);
  const BatchGroup& first = run.settings.batchGroups[0];
  EXPECT_EQ((std::vector<std::string>{first.fileName, first.kindLetters, first.filter, first.lineFormat}),
            (std::vector<std::string>{"MKDIRS.BAT", "ENLB", "*", "MD  %p"}));
  const BatchGroup& second = run.settings.batchGroups[1];
  EXPECT_EQ((std::vector<std::string>{second.fileName, second.kindLetters, second.filter, second.lineFormat}),
            (std::vector<std::string>{"X.BAT", "", "", ""}));
  EXPECT_EQ(run.settings.descriptionLists, (std::vector<std::string>{"A.NA", "B.NA", "C.NA"}));
  EXPECT_EQ(run.settings.menuExclusiveKeys, "12");
  EXPECT_EQ(run.settings.menuSortOption, "NUMERICAL");
  // A later BBSFILE without keys or a sort clears both.
  read({"BBSFILE MSGAREA.BBS MENU.TPL"});
  EXPECT_EQ(run.settings.menuTemplateFile, "MENU.TPL");
  EXPECT_EQ(run.settings.menuExclusiveKeys, "");
  EXPECT_EQ(run.settings.menuSortOption, "");
}

}  // namespace
}  // namespace varno
