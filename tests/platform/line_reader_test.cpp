/*
 * Tests LineReader by writing content to a temporary file and reading it back line by line,
 * checking which line ends are stripped and that a missing file fails to open.
 */
#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_folder.h"

namespace varno {
namespace {

using testing::TestFolder;
using testing::writeFile;

// Gives every line the reader yields for the content and expects the open to succeed and no read
// failure afterwards.
std::vector<std::string> linesOf(const std::string& content) {
  TestFolder folder;
  writeFile(folder.file("f"), content);
  LineReader reader;
  EXPECT_TRUE(reader.open(folder.file("f")));
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  EXPECT_FALSE(reader.failed());
  return lines;
}

// Only a line feed ends a line, and one carriage return before it is removed; a lone carriage
// return stays in the line, even at the very end, and bytes such as NUL and 0xE9 pass through.
TEST(LineReader, SplitsDosAndUnixLineEnds) {
  const struct {
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\n", {"a", "b"}},
      {"a\n\nlast", {"a", "", "last"}},
      {"\t lead\r\n", {"\t lead"}},
      {"cr\rinside\n", {"cr\rinside"}},
      {"keep\r", {"keep\r"}},
      {std::string("nul\0\xE9\n", 6), {std::string("nul\0\xE9", 5)}},
  };
  for (const auto& c : cases) EXPECT_EQ(linesOf(c.content), c.lines);
}

TEST(LineReader, ReadsLinesLongerThanItsBuffer) {
  // Two 300000-byte lines, the second with no line end, must come back whole.
  const std::string longLine(300000, 'x');
  EXPECT_EQ(linesOf(longLine + "\r\n" + longLine), (std::vector<std::string>{longLine, longLine}));
}

TEST(LineReader, ReportsAMissingFile) {
  LineReader reader;
  EXPECT_FALSE(reader.open("/nonexistent/file"));
}

}  // namespace
}  // namespace varno
