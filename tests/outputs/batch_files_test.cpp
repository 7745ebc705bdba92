/*
 * Checks the batch-file output: BatchFilter chooses from its letters which areas a group keeps,
 * expandBatchLine replaces "%" codes with area fields one code after another, and BatchLineFormat
 * works the same expansion out once for a whole group. writeBatchFiles appends one expanded line
 * for each selected area to each group's file.
 */
#include "outputs/batch_files.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/run_outputs.h"
#include "support/captured_console.h"
#include "support/test_folder.h"

namespace varno {
namespace {

using testing::fileExists;
using testing::readFile;
using testing::TestFolder;
using testing::writeFile;

// The first character is never read as a letter. "P" drops pass-through areas and "-P" drops the
// rest; "L" works the same for Loc, and "M" drops Maximus areas (NoMax clear).
TEST(BatchFilterTest, LettersDropAreasWithOrWithoutTheirProperty) {
  constexpr std::uint32_t passThru = AreaFlags::PassThru;
  constexpr std::uint32_t loc = AreaFlags::Loc;
  constexpr std::uint32_t noMax = AreaFlags::NoMax;
  struct Case {
    const char* filter;
    std::uint32_t flags;
    bool kept;
  };
  const Case cases[] = {
      {"*", passThru | loc | noMax, true},
      {"*", 0, true},
      {"*P", passThru, false},
      {"*P", 0, true},
      {"*-P", passThru, true},
      {"*-P", 0, false},
      {"P", passThru, true},  // first position: no character before the letter
      {"-P", 0, false},       // the minus form needs nothing before it
      {"*L", loc, false},
      {"*L", 0, true},
      {"*-L", 0, false},
      {"*M", 0, false},  // a Maximus area
      {"*M", noMax, true},
      {"*-M", noMax, false},
      {"*-M", 0, true},
      {"*L-M", loc, false},
      {"*L-M", noMax, false},
      {"*L-M", 0, true},
      {"*p", passThru, true},  // letters are upper case
      {"x-PLM", passThru | loc | noMax, false},
      {"x-P-L-M", passThru | loc, true},
      {"x-PP", passThru, false},  // "-P" and "PP" both present: nothing passes
      {"x-PP", 0, false},
  };
  // Each filter is built from its string and asked about a record that holds only the case's
  // flags.
  for (const Case& c : cases) {
    AreaRecord area;
    area.setFlags(c.flags);
    EXPECT_EQ(BatchFilter(c.filter).keeps(area), c.kept) << c.filter << " flags " << c.flags;
  }
}

TEST(BatchLineTest, CodesAreReplacedInOrderWithoutRescanning) {
  AreaRecord area;
  area.setTag("FIDO_%t");
  area.setName("%i");
  area.setDescription("Sysops %t and %n", DescPriority::List);
  area.setGroup("G");
  area.setPath("C:\\MSG\\%p");
  area.setOrigin(-1, "");
  area.setRenum(30, 500);

  // "%p" becomes the path, and the path's own "%p" stays because replaced text is never scanned
  // again.
  EXPECT_EQ(expandBatchLine("MD %p", area), "MD C:\\MSG\\%p");
  // The name brings in %i, which is replaced later; the description's %n stays
  // because %n came first; its %t receives the tag, whose own %t stays.
  EXPECT_EQ(expandBatchLine("%n|%t %t", area), "Sysops FIDO_%t and %n|FIDO_%t FIDO_%t");
  // setRenum(30, 500) gives "%s" the second figure and "%d" the first; "%o" shows the origin as a
  // signed number.
  EXPECT_EQ(expandBatchLine("%g %o %s %d", area), "G -1 500 30");
  // Unknown codes, upper-case codes, "%%" and a lone "%" are left as written.
  EXPECT_EQ(expandBatchLine("%N %x %% 100%", area), "%N %x %% 100%");
  EXPECT_EQ(expandBatchLine("%o %s %d", AreaRecord()), "0 0 0");
}

// The one-pass expansion a group works out must give what the code-by-code
// replacement gives, whatever "%" the format and the values hold.
TEST(BatchLineTest, AFormatWorkedOutOnceGivesTheSameLines) {
  // A lone "%" and "%%" let two pieces join into a code, for example "%" then "n".
  const std::vector<std::string> formatPieces = {"%n", "%i", "%t", "%g", "%p", "%o", "%s", "%d",
                                                 "%",  "%%", "x",  " ",  "%x", "%N"};
  // Values holding "%" check that no replaced text is scanned again.
  const std::vector<std::string> values = {"", "a", "%t", "%", "100%done", "N%i", "G", "%%n", "p%"};
  std::mt19937 random(12);
  const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  for (int round = 0; round < 3000; ++round) {
    std::string format;
    // One to six pieces.
    for (int i = static_cast<int>(random() % 6); i >= 0; --i) format += pick(formatPieces);
    AreaRecord area;
    area.setName(pick(values));
    area.setDescription(pick(values), DescPriority::List);
    area.setTag(pick(values));
    area.setGroup(pick(values));
    area.setPath(pick(values));
    area.setOrigin(static_cast<std::int16_t>(random() % 5) - 1, "");
    area.setRenum(static_cast<std::int16_t>(random() % 400), static_cast<std::int16_t>(random() % 400));
    // The prefilled text checks that expand replaces the line rather than adding to it.
    std::string line = "left over";
    BatchLineFormat(format).expand(area, line);
    ASSERT_EQ(line, expandBatchLine(format, area)) << "format " << format;
  }
}

class BatchFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { store.open(folder.path()); }
  void TearDown() override { store.close(); }

  void commitArea(const std::string& tag, std::uint32_t kindFlag, const std::string& name = "") {
    AreaRecord area;
    area.setTag(tag);
    area.setName(name);
    // A kind flag of 0 sets nothing, which leaves an area of no kind (LOCAL below).
    area.setFlag(kindFlag, true);
    store.commit(std::move(area));
  }

  TestFolder folder;
  AreaStore store;
  testing::CapturedConsole console;
  RunOutputs outputs;
};

// The kind letters E, N, L and B select echo, net, local and bad areas. Groups sharing a file
// append in group order, and within a group areas follow store order.
TEST_F(BatchFilesTest, AppendsOneLinePerSelectedAreaToEachGroupsFile) {
  commitArea("NET", AreaFlags::Net);
  commitArea("ECHO1", AreaFlags::Echo);
  commitArea("LOCAL", 0);
  commitArea("BAD", AreaFlags::Bad);
  commitArea("ECHO2", AreaFlags::Echo);
  writeFile(folder.file("tags.bat"), "@ECHO OFF\r\n");

  const std::vector<BatchGroup> groups = {
      {folder.file("TAGS.BAT"), "E", "*", "echo %t"},    // the existing file, found whatever its case
      {folder.file("TAGS.BAT"), "NB", "*", "rem %t"},    // appended after the first group
      {folder.file("New.Bat"), "enlb", "*", "none %t"},  // lower-case kinds select nothing
      {folder.file("New.Bat"), "LE", "*", "%t"},
  };
  EXPECT_TRUE(writeBatchFiles(console, outputs, store, groups));
  // The existing file keeps its first line, and no upper-case copy is made beside it.
  EXPECT_EQ(readFile(folder.file("tags.bat")), "@ECHO OFF\r\necho ECHO1\r\necho ECHO2\r\nrem NET\r\nrem BAD\r\n");
  EXPECT_FALSE(fileExists(folder.file("TAGS.BAT")));
  EXPECT_EQ(readFile(folder.file("New.Bat")), "ECHO1\r\nLOCAL\r\nECHO2\r\n");
}

// The first group's folder does not exist.
TEST_F(BatchFilesTest, AFileThatCannotBeOpenedFailsOnlyItsGroup) {
  commitArea("ECHO1", AreaFlags::Echo);
  const std::vector<BatchGroup> groups = {
      {folder.file("NOSUCHDIR/A.BAT"), "E", "*", "%t"},
      {folder.file("B.BAT"), "E", "*", "%t"},
  };
  // One failed group makes the result false, yet the following group is still written.
  EXPECT_FALSE(writeBatchFiles(console, outputs, store, groups));
  EXPECT_EQ(readFile(folder.file("B.BAT")), "ECHO1\r\n");
}

}  // namespace
}  // namespace varno
