/*
 * Checks mergeLines and writeEditorAreas. mergeLines copies an old configuration while putting
 * generated blocks where the lines it owns stand: "Address" lines, and area lines when keywords
 * are given. writeEditorAreas walks the store, writes the areas the editors show and ticks a
 * progress display in one of two rhythms. ListLines feeds mergeLines a fixed list, and merged
 * collects the output and counts calls to the area block.
 */
#include "outputs/merge_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/meter_text.h"
#include "support/captured_console.h"
#include "support/test_folder.h"

namespace varno {
namespace {

using Lines = std::vector<std::string>;

// A LineSource over a fixed list that can report a failure once the list is used up.
class ListLines : public LineSource {
 public:
  explicit ListLines(Lines lines, bool failAtEnd = false) : lines_(std::move(lines)), failAtEnd_(failAtEnd) {}
  bool next(std::string& line) override {
    if (at_ >= lines_.size()) {
      // The failure shows only after the last line, as a read error at the end of the file would.
      failed_ = failAtEnd_;
      return false;
    }
    line = lines_[at_++];
    return true;
  }
  bool failed() const override { return failed_; }

 private:
  Lines lines_;
  bool failAtEnd_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// Area lines are recognised by these first words.
constexpr std::string_view kEditorKeywords[] = {"ECHOAREA", "NETAREA"};

struct MergeCase {
  const char* name;
  Lines old;
  Lines addresses;
  bool hasAreaBlock;
  Lines expected;
};

// The generated blocks are stand-ins: "A <address>" lines and one "<areas>" line.
Lines merged(const MergeCase& c, int& areaBlockCalls) {
  Lines out;
  ListLines source(c.old);
  const LineSink sink = [&out](std::string_view line) { out.emplace_back(line); };
  areaBlockCalls = 0;
  // An empty span means no area keywords, so area-like lines are copied and the area block is
  // never called.
  const std::span<const std::string_view> keywords =
      c.hasAreaBlock ? std::span<const std::string_view>(kEditorKeywords) : std::span<const std::string_view>();
  // addressLines puts "A " before each address to make the address block.
  EXPECT_TRUE(mergeLines(source, keywords, addressLines("A ", c.addresses), [&] {
    ++areaBlockCalls;
    out.emplace_back("<areas>");
  }, sink));
  return out;
}

// The first owned line of a kind takes its block and later lines of that kind are dropped; a block
// with no line to replace is appended at the end, addresses before areas. Keywords are matched
// whatever their case, as whole first words after blanks or tabs.
TEST(MergeLines, OwnedLinesAreReplacedInPlaceAndEverythingElseIsCopied) {
  const MergeCase cases[] = {
      {"first run", {}, {"1:1/1", "1:1/2"}, true, {"A 1:1/1", "A 1:1/2", "<areas>"}},
      {"first run without areas", {}, {"1:1/1"}, false, {"A 1:1/1"}},
      {"three address lines among others",
       {"top", "Address 9:9/1", "mid", "ADDRESS 9:9/2", "address 9:9/3", "end"},
       {"1:1/1", "1:1/2"},
       true,
       {"top", "A 1:1/1", "A 1:1/2", "mid", "end", "<areas>"}},
      {"no address line: appended before the appended areas", {"x", "", "y"}, {"1:1/1"}, true,
       {"x", "", "y", "A 1:1/1", "<areas>"}},
      {"empty address list drops the address lines", {"a", "Address 9:9/1", "b", "Address 9:9/2"}, {}, true,
       {"a", "b", "<areas>"}},
      {"area lines split into two runs",
       {"EchoArea A", "NetArea B", "; between", "echoarea C", "tail"},
       {},
       true,
       {"<areas>", "; between", "tail"}},
      {"commented and prefix words are copied",
       {";Address 9:9/1", "Addresses 9:9/2", "; EchoArea X", "EchoAreas Y", "BadArea Z"},
       {"1:1/1"},
       true,
       {";Address 9:9/1", "Addresses 9:9/2", "; EchoArea X", "EchoAreas Y", "BadArea Z", "A 1:1/1", "<areas>"}},
      {"indented keywords are recognised", {"  keep  ", "\tAddress 9:9/1", " \t NETAREA N", "last"}, {"1:1/1"},
       true, {"  keep  ", "A 1:1/1", "<areas>", "last"}},
      {"address line after the area block", {"EchoArea A", "Address 9:9/1"}, {"1:1/1"}, true,
       {"<areas>", "A 1:1/1"}},
      {"without area keywords area-like lines are copied", {"EchoArea A", "Address 9:9/1"}, {"1:1/1"}, false,
       {"EchoArea A", "A 1:1/1"}},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    // The area block is called exactly once when keywords are given, and never without them.
    EXPECT_EQ(merged(c, calls), c.expected);
    EXPECT_EQ(calls, c.hasAreaBlock ? 1 : 0);
  }
}

// Lines read before the failure are copied and the address block still takes the address line's
// place, but nothing is appended at the end and the result is false.
TEST(MergeLines, AReadFailureAppendsNothing) {
  ListLines source({"kept", "Address 9:9/1"}, true);
  Lines out;
  int calls = 0;
  EXPECT_FALSE(mergeLines(source, kEditorKeywords, {"A 1:1/1"}, [&] { ++calls; },
                          [&out](std::string_view line) { out.emplace_back(line); }));
  EXPECT_EQ(out, (Lines{"kept", "A 1:1/1"}));
  EXPECT_EQ(calls, 0);
}

// The editors' walk: selection and the two progress rhythms.
class EditorAreasTest : public ::testing::Test {
 protected:
  void SetUp() override { store.open(folder.path()); }
  void TearDown() override { store.close(); }

  // 'y' an area the editors show, 'p' a pass-through one, 'n' one with Loc clear,
  // ';' one they show whose tag holds a semicolon.
  void commitPattern(std::string_view pattern) {
    // Tags are numbered from T1 in pattern order.
    int number = 0;
    for (char c : pattern) {
      AreaRecord area;
      area.setTag("T" + std::to_string(++number) + (c == ';' ? ";X" : ""));
      area.setFlag(AreaFlags::PassThru, c == 'p');
      // Only 'n' clears Loc.
      area.setFlag(AreaFlags::Loc, c != 'n');
      store.commit(std::move(area));
    }
  }

  // The second figure of every tick, after checking the labels around it.
  std::vector<int> ticks(std::string_view firstLabel, std::string_view secondLabel) {
    // Each shown figure is converted to a number for comparison.
    std::vector<int> figures;
    for (const std::string& shown : testing::shownSecondFigures(console.out(), firstLabel, secondLabel)) {
      figures.push_back(std::stoi(shown));
    }
    return figures;
  }

  testing::TestFolder folder;
  AreaStore store;
  testing::CapturedConsole console;
};

// The simplest line format: the tag alone.
void tagOnly(std::string& line, const AreaRecord& area) { line += area.tag(); }

TEST_F(EditorAreasTest, EveryFifthVisitShowsTheWrittenCount) {
  // T2 and T11 ('n') and T6 ('p') are left out, so 9 of the 12 are written; T10;X is written with
  // a warning.
  commitPattern("ynyyypyyy;ny");
  Lines out;
  const std::int32_t written = writeEditorAreas(
      store, [&out](std::string_view line) { out.emplace_back(line); }, console, "MSGED.CFG",
      {tagOnly, "K  Areas ", EditorTicks::EveryFifthVisit});
  EXPECT_EQ(written, 9);
  EXPECT_EQ(out, (Lines{"T1", "T3", "T4", "T5", "T7", "T8", "T9", "T10;X", "T12"}));
  // Ticks come after visits 1, 6 and 11, when 1, 4 and 8 areas have been written.
  EXPECT_EQ(ticks(" Memory ", "K  Areas "), (std::vector<int>{1, 4, 8}));
  EXPECT_EQ(console.takeErr(), "WARNING: MSGED.CFG: area T10;X: the editors drop an area whose tag holds \";\".\n");
}

TEST_F(EditorAreasTest, TenfoldRhythmTicksWhileTheWrittenCountStays) {
  // T1, T2 and T13 are left out, so 11 of the 14 are written.
  commitPattern("npyyyyyyyyyyny");
  const std::int32_t written =
      writeEditorAreas(store, [](std::string_view) {}, console, "GOLDED.CFG",
                       {tagOnly, "K Areas ", EditorTicks::WhileWrittenTenfold});
  EXPECT_EQ(written, 11);
  // Ticks fall on the visits where the written count stands at a multiple of ten: visits 1 and 2
  // at 0, then 12 and 13 at 10; visit 14 brings it to 11 and shows nothing.
  EXPECT_EQ(ticks(" Memory ", "K Areas "), (std::vector<int>{0, 0, 10, 10}));
}

}  // namespace
}  // namespace varno
