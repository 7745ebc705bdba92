#include "outputs/description_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <random>

#include "platform/run_error.h"
#include "support/captured_console.h"
#include "support/test_folder.h"

namespace varno {
namespace {

using testing::TestFolder;
using testing::writeFile;

TEST(DescriptionLineTest, TagAndDescription) {
  struct Case {
    const char* line;
    const char* tag;
    const char* description;
  };
  const Case cases[] = {
      {"FIDO_SYSOP   Sysops chat", "FIDO_SYSOP", "Sysops chat"},
      {"fido_sysop Sysops chat  ", "FIDO_SYSOP", "Sysops chat"},
      {"  ZONE3_TECH Zone3 Technology Chat", "ZONE3_TECH", "Zone3 Technology Chat"},
      // Only blanks are trimmed: tabs around the tag stay in the description.
      {"FIDO_SYSOP\tSysops chat", "FIDO_SYSOP", "\tSysops chat"},
      {"\tZONE3_TECH Zone3 Technology Chat", "ZONE3_TECH", "\t Zone3 Technology Chat"},
      {"4DOS Expand DOS", "4DOS", "Expand DOS"},
      {"ALL-POLITICS All Politics (and more)", "ALL-POLITICS", "All Politics (and more)"},
      {"LONELY", "LONELY", ""},
  };
  for (const Case& c : cases) {
    const auto listed = parseDescriptionLine(c.line);
    ASSERT_TRUE(listed.has_value()) << c.line;
    EXPECT_EQ(listed->tag, c.tag);
    EXPECT_EQ(listed->description, c.description);
  }
  for (const char* ignored : {"", "   ", "; comment", "%comment", "_UNDERSCORE x", "-DASH x", "\xC4\xC4 box"}) {
    EXPECT_FALSE(parseDescriptionLine(ignored).has_value()) << ignored;
  }
}

class DescriptionListTest : public ::testing::Test {
 protected:
  void SetUp() override { store.open(folder.path()); }
  void TearDown() override { store.close(); }

  void commitArea(const std::string& tag, const std::string& description = "", std::int16_t priority = 0) {
    AreaRecord area;
    area.setTag(tag);
    area.setDescription(description, priority);
    store.commit(std::move(area));
  }

  std::string descriptionOf(const std::string& tag) { return store.findByTag(tag)->description(); }

  TestFolder folder;
  AreaStore store;
  testing::CapturedConsole console;
};

TEST_F(DescriptionListTest, ListsFillDescriptionsBelowDirectives) {
  commitArea("FIDO_SYSOP");
  commitArea("SPECIAL", "From ECHOSDESC", DescPriority::EchoSpec);
  commitArea("lower");
  commitArea("BARE");
  writeFile(folder.file("first.na"),
            "; a comment\r\n"
            "_FIDO_SYSOP hidden\r\n"
            "fido_sysop First text\r\n"
            "SPECIAL From the list\r\n"
            "LOWER Never found\r\n"
            "BARE\r\n"
            "FIDO_SYSOP Second text");  // the last line for a tag wins; no line end
  writeFile(folder.file("SECOND.NA"), "FIDO_SYSOP Later list\n");

  readDescriptionList(console, store, folder.file("FIRST.NA"));  // found whatever its case
  EXPECT_EQ(descriptionOf("FIDO_SYSOP"), "Second text");
  EXPECT_EQ(descriptionOf("SPECIAL"), "From ECHOSDESC");
  EXPECT_EQ(descriptionOf("lower"), "lower");
  EXPECT_EQ(descriptionOf("BARE"), "BARE");

  readDescriptionList(console, store, folder.file("missing.na"));
  readDescriptionList(console, store, folder.file("SECOND.NA"));
  EXPECT_EQ(descriptionOf("FIDO_SYSOP"), "Later list");
}

// A list of several sorted runs, in another order than the store (whose tags
// fill several runs too), naming some tags twice and some not at all, with a
// tag committed twice: the first area of a tag gets the text of the tag's last
// line, every other area keeps its own, and the count is that of the lines that
// named an area.
TEST_F(DescriptionListTest, ALongListInAnotherOrderGivesEachTagItsLastLine) {
  std::mt19937 random(9);
  constexpr int kTags = 3000;
  const auto tagOf = [](int i) { return "T" + std::to_string(i) + "_" + std::string(100, 'X'); };
  std::vector<int> storeOrder(kTags);
  std::iota(storeOrder.begin(), storeOrder.end(), 0);
  std::shuffle(storeOrder.begin(), storeOrder.end(), random);
  for (const int i : storeOrder) commitArea(tagOf(i));
  commitArea(tagOf(7));  // a second area with a tag: never found by it
  std::string list;
  std::map<int, std::string> last;
  int named = 0;
  for (int line = 0; line < kTags + 2000; ++line) {
    const int i = static_cast<int>(random() % (kTags + 200));
    const std::string text = "Line " + std::to_string(line) + std::string(random() % 100, '-');
    std::string tag = tagOf(i);
    if (line % 2 == 0) std::transform(tag.begin(), tag.end(), tag.begin(), ::tolower);  // upper-cased when read
    list += tag + "  " + text + "\n";
    if (i < kTags) {
      last[i] = text;
      ++named;
    }
  }
  writeFile(folder.file("LONG.NA"), list);
  readDescriptionList(console, store, folder.file("LONG.NA"));
  EXPECT_EQ(console.takeOut(),
            "<Fidonet.NA>      Reading " + folder.file("LONG.NA") + ".\n" + std::to_string(named) +
                " descriptions added.                    \n");
  for (int i = 0; i < kTags; ++i) {
    const std::string tag = tagOf(i);
    ASSERT_EQ(descriptionOf(tag), last.count(i) ? last[i] : tag) << i;
  }
  EXPECT_EQ(store.load(kTags + 1).description(), tagOf(7));
}

// Lists read ahead, while something else goes on, give what the same lists read
// in their turn give: the same console, the same descriptions; a list that is
// missing is reported in its place.
TEST(ListPreReadingTest, GivesWhatReadingEachListInItsTurnGives) {
  TestFolder folder;
  writeFile(folder.file("first.na"), "FIDO_SYSOP First text\r\nSPECIAL From the list\r\nBARE\r\n");
  writeFile(folder.file("SECOND.NA"), "FIDO_SYSOP Later list\nLOCAL Local talk\n");
  const std::vector<std::string> lists = {folder.file("FIRST.NA"), folder.file("missing.na"),
                                          folder.file("SECOND.NA")};
  const auto run = [&](bool readAhead) {
    const std::string scratch = folder.file(readAhead ? "ahead" : "inturn");
    std::filesystem::create_directory(scratch);
    AreaStore store;
    store.open(scratch);
    for (const char* tag : {"FIDO_SYSOP", "SPECIAL", "BARE", "LOCAL"}) {
      AreaRecord area;
      area.setTag(tag);
      store.commit(std::move(area));
    }
    testing::CapturedConsole console;
    std::optional<ListPreReading> ahead;
    if (readAhead) ahead.emplace(lists, scratch);
    for (std::size_t i = 0; i < lists.size(); ++i) {
      readDescriptionList(console, store, lists[i], nullptr, ahead ? &*ahead : nullptr, i);
    }
    std::string seen = console.takeOut() + console.takeErr();
    store.forEachReading(StoredTexts::All, [&](const AreaRecord& area) { seen += area.description() + "|"; });
    store.close();
    return seen;
  };
  const std::string inTurn = run(false);
  EXPECT_NE(inTurn.find("NA list: " + lists[1] + " not found."), std::string::npos);
  EXPECT_NE(inTurn.find("Later list|"), std::string::npos);
  EXPECT_EQ(run(true), inTurn);
}

// A scratch file that cannot be made ends the run when the list's turn comes;
// a reading never waited for is stopped.
TEST(ListPreReadingTest, AScratchFailureComesUpAtTheListsTurn) {
  TestFolder folder;
  writeFile(folder.file("LIST.NA"), "FIDO_SYSOP Text\n");
  ListPreReading failing({folder.file("LIST.NA")}, folder.file("no-such-folder"));
  EXPECT_THROW(failing.lines(0), RunError);
  std::string big;
  for (int i = 0; i < 200000; ++i) big += "TAG" + std::to_string(i) + " text\n";
  writeFile(folder.file("BIG.NA"), big);
  const ListPreReading abandoned({folder.file("BIG.NA")}, folder.path());
}

}  // namespace
}  // namespace varno
