/*
 * Checks the AREAS.BBS output in three steps: areasBbsLine lays out one echo area,
 * writeEchoAreaLines selects the areas to write and drives a progress meter, and writeAreasBbs
 * writes the whole file and keeps the previous one under the ".VRN" name.
 */
#include "outputs/areas_bbs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outputs/output_folder_test.h"
#include "support/meter_text.h"
#include "support/test_folder.h"

namespace varno {
namespace {

using testing::readFile;
using testing::writeFile;

// Echo is always set on top of the given flags, and the node list is kept as given.
AreaRecord echoArea(const std::string& tag, const std::string& path, std::uint32_t flags,
                    const std::string& nodes = "") {
  AreaRecord area;
  area.setTag(tag);
  area.setPath(path);
  area.setFlags(AreaFlags::Echo | flags);
  area.setNodeList(nodes);
  return area;
}

// "$" marks Squish format and "#" pass-through. The path is padded to 25 characters and the tag so
// that the node column starts 15 further on; path30 runs 5 past 25, so "T" gets 8 blanks instead
// of 13, and a tag too long gets none.
TEST(AreasBbsLine, PadsThePathAndTagColumnsAndNeverCuts) {
  const std::string path30 = "C:\\MSG\\ABCDEFGHIJKLMNOPQRSTUVW";
  // The third case's padding depends on this length.
  ASSERT_EQ(path30.size(), 30u);
  const struct {
    AreaRecord area;
    std::string expected;
  } cases[] = {
      {echoArea("FIDO_SYSOP", "C:\\MSG\\FIDO_SYS", AreaFlags::SquishFormat, "2:280/1 2:280/2 "),
       "$C:\\MSG\\FIDO_SYS" + std::string(9, ' ') + " FIDO_SYSOP" + std::string(4, ' ') + " 2:280/1 2:280/2 "},
      {echoArea("PT", "C:\\PT", AreaFlags::SquishFormat | AreaFlags::PassThru),
       "#$C:\\PT" + std::string(18, ' ') + " PT" + std::string(12, ' ') + " "},
      {echoArea("T", path30, 0), path30 + " T" + std::string(8, ' ') + " "},
      {echoArea("A_VERY_LONG_ECHO_TAG", path30, 0, "1:1/1 "), path30 + " A_VERY_LONG_ECHO_TAG 1:1/1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area.tag());
    EXPECT_EQ(areasBbsLine(c.area), c.expected);
  }
}

using AreasBbsTest = testing::OutputFolderTest;

// The net area and the eleven local areas are skipped; only E1 has Echo set.
TEST_F(AreasBbsTest, EveryEchoAreaAndOnlyEchoAreas) {
  AreaRecord net;
  net.setTag("NETMAIL");
  net.setFlags(AreaFlags::Net);
  store.commit(net);
  store.commit(echoArea("E1", "C:\\E1", AreaFlags::NoMax));  // Loc and NoMax do not matter
  for (int i = 2; i <= 12; ++i) {
    AreaRecord local;
    local.setTag("L" + std::to_string(i));
    store.commit(local);
  }
  std::string writes;
  ProgressMeter meter([&writes](std::string_view text) { writes += text; });
  std::vector<std::string> lines;
  // The returned figure counts the lines written, not the areas visited.
  EXPECT_EQ(writeEchoAreaLines(store, [&lines](std::string_view line) { lines.emplace_back(line); }, meter), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"C:\\E1" + std::string(20, ' ') + " E1" + std::string(12, ' ') + " "}));
  // The meter counts visits: after the 1st, 6th and 11th.
  const std::vector<std::string> shown = testing::shownSecondFigures(writes, "  Memory ", "K  Area ");
  EXPECT_EQ(shown, (std::vector<std::string>{"   1", "   6", "  11"}));
}

// The first line is "<BBS name>!<sysop>" and lines end in CRLF; the areas.bbs already there is
// kept as AREAS.VRN.
TEST_F(AreasBbsTest, WrittenFromScratchWithTheOldFileKept) {
  writeFile(folder.file("areas.bbs"), "old list\n");
  store.commit(echoArea("E", "C:\\E", 0));
  ASSERT_TRUE(writeAreasBbs(console, outputs, store, "areas.bbs", "Sysop", "My BBS"));
  EXPECT_EQ(readFile("areas.bbs"), "My BBS!Sysop\r\nC:\\E" + std::string(21, ' ') + " E" + std::string(13, ' ') + " \r\n");
  EXPECT_EQ(readFile("AREAS.VRN"), "old list\n");

  // An empty BBS name leaves the line starting with "!".
  ASSERT_TRUE(writeAreasBbs(console, outputs, store, "other.bbs", "Sysop", ""));
  EXPECT_EQ(readFile("OTHER.BBS").substr(0, 8), "!Sysop\r\n");

  writeFile(folder.file("plain"), "not a folder\n");
  // A path through a plain file cannot be written, so the call reports false.
  EXPECT_FALSE(writeAreasBbs(console, outputs, store, "plain/areas.bbs", "Sysop", ""));
  writeFile(folder.file("LIST.VRN"), "keep\n");
  // A target with the ".VRN" name is refused, and the file already there is left as it was.
  EXPECT_FALSE(writeAreasBbs(console, outputs, store, "list.vrn", "Sysop", ""));
  EXPECT_EQ(readFile("LIST.VRN"), "keep\n");
}

}  // namespace
}  // namespace varno
