/*
 * Tests compareContents and describeChange: the added and deleted line counts, the short
 * description and the unified diff text. Two slow helpers serve as references. A
 * longest-common-subsequence table gives the expected counts. A small patch applier checks that
 * the diff turns the old text into the new one, asserting every hunk header and context line along
 * the way. The random test also requires the counts to be the same whether or not a diff is asked
 * for.
 */
#include "platform/output_change.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace varno {
namespace {

// Splits after each line feed and keeps it on the line, so "a\nb" gives "a\n" and "b", and "a\r\n"
// differs from "a\n"; the empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, next - start));
    start = next;
  }
  return lines;
}

// The length of a longest common subsequence, the slow and obvious way.
std::size_t lcsLength(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // table[i][j] holds the length for the first i lines of a and the first j lines of b; row 0 and
  // column 0 stay zero.
  std::vector<std::vector<std::size_t>> table(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
    }
  }
  return table[a.size()][b.size()];
}

// Applies a unified diff to the old text the way patch does, checking every
// hunk header and context line against it; returns the new text.
std::string applyUnifiedDiff(const std::string& old, const std::string& diff) {
  const std::vector<std::string> oldLines = linesOf(old);
  std::vector<std::string> diffLines = linesOf(diff);
  // A "\ No newline" marker takes the line end off the line before it.
  std::vector<std::string> body;
  // Starts at 2 to skip the --- and +++ header lines.
  for (std::size_t i = 2; i < diffLines.size(); ++i) {
    if (diffLines[i].starts_with("\\ No newline at end of file")) {
      // Takes the line feed off the body line before the marker, so it matches an old or new last
      // line that has none.
      body.back().pop_back();
    } else {
      body.push_back(diffLines[i]);
    }
  }
  std::string result;
  std::size_t copied = 0;  // old lines taken over so far
  for (std::size_t i = 0; i < body.size();) {
    // A range without a comma, as in "+1", stands for one line, hence the defaults of 1.
    long oldStart = 0, oldLength = 1, newStart = 0, newLength = 1;
    const std::string& header = body[i];
    EXPECT_TRUE(header.starts_with("@@ -")) << header;
    const auto parseRange = [](const std::string& text, long& start, long& length) {
      const auto comma = text.find(',');
      start = std::stol(text.substr(0, comma));
      length = comma == std::string::npos ? 1 : std::stol(text.substr(comma + 1));
    };
    const auto plus = header.find(" +");
    // For "@@ -18,3 +18,4 @@" the text after the four-character prefix gives old 18,3 and new
    // 18,4.
    parseRange(header.substr(4, plus - 4), oldStart, oldLength);
    parseRange(header.substr(plus + 2, header.find(" @@") - plus - 2), newStart, newLength);
    const std::size_t from = static_cast<std::size_t>(oldLength == 0 ? oldStart : oldStart - 1);
    EXPECT_GE(from, copied);
    // Old lines between hunks pass through unchanged.
    for (; copied < from; ++copied) result += oldLines[copied];
    long seenOld = 0, seenNew = 0;
    // A hunk runs to the next header: a space line belongs to both texts, a minus line only to the
    // old one and a plus line only to the new one.
    for (++i; i < body.size() && !body[i].starts_with("@@"); ++i) {
      const char mark = body[i][0];
      const std::string line = body[i].substr(1);
      if (mark == ' ' || mark == '-') {
        // at() throws if the diff refers to a line past the end of the old text.
        EXPECT_EQ(oldLines.at(copied), line);
        ++copied;
        ++seenOld;
      }
      if (mark == ' ' || mark == '+') {
        result += line;
        ++seenNew;
      }
    }
    // The lines seen must match the lengths in the header exactly.
    EXPECT_EQ(seenOld, oldLength) << header;
    EXPECT_EQ(seenNew, newLength) << header;
  }
  // Old lines after the last hunk are copied as they are.
  for (; copied < oldLines.size(); ++copied) result += oldLines[copied];
  return result;
}

// Each case is compared with the diff turned off and checks the description and that no diff text
// is built. Line ends count as part of a line, so CRLF to LF changes both lines. The moved block
// keeps three lines in common, giving +2 -2.
TEST(OutputChange, CountsAndDescribesChanges) {
  struct Case {
    const char* name;
    std::optional<std::string> old;
    std::string fresh;
    const char* described;
  };
  const Case cases[] = {
      {"same", "a\nb\n", "a\nb\n", "unchanged"},
      {"empty both", "", "", "unchanged"},
      {"no old file", std::nullopt, "a\n", "new file"},
      {"no old file, nothing new", std::nullopt, "", "new file"},
      {"appended", "a\nb\n", "a\nb\nc\nd\n", "would change: +2 -0 lines"},
      {"one line replaced", "a\nb\nc\n", "a\nB\nc\n", "would change: +1 -1 lines"},
      {"line ends only", "a\r\nb\r\n", "a\nb\n", "would change: +2 -2 lines"},
      {"last line end added", "a\nb", "a\nb\n", "would change: +1 -1 lines"},
      {"moved block", "1\n2\n3\n4\n5\n", "4\n5\n1\n2\n3\n", "would change: +2 -2 lines"},
      {"emptied", "a\nb\n", "", "would change: +0 -2 lines"},
  };
  for (const Case& c : cases) {
    const OutputChange change =
        compareContents(c.old ? std::optional<std::string_view>(*c.old) : std::nullopt, c.fresh, "F", false);
    EXPECT_EQ(describeChange(change), c.described) << c.name;
    EXPECT_TRUE(change.unifiedDiff.empty()) << c.name;
  }
}

TEST(OutputChange, UnifiedDiffHasHeadersHunksAndContext) {
  std::string old;
  for (int i = 1; i <= 20; ++i) old += "line " + std::to_string(i) + "\n";
  std::string fresh = old;
  fresh.replace(fresh.find("line 2\n"), 7, "LINE 2\n");
  fresh += "line 21";
  EXPECT_EQ(compareContents(old, fresh, "MAX.CTL", true).unifiedDiff,
            "--- MAX.CTL\n+++ MAX.CTL\n"
            "@@ -1,5 +1,5 @@\n line 1\n-line 2\n+LINE 2\n line 3\n line 4\n line 5\n"
            "@@ -18,3 +18,4 @@\n line 18\n line 19\n line 20\n+line 21\n\\ No newline at end of file\n");
  EXPECT_EQ(compareContents(std::nullopt, "a\n", "NEW.BBS", true).unifiedDiff,
            "--- /dev/null\n+++ NEW.BBS\n@@ -0,0 +1 @@\n+a\n");
  EXPECT_EQ(compareContents("a\n", "a\n", "SAME", true).unifiedDiff, "");
}

// On random small texts: the counts are those of a longest common subsequence,
// and the diff turns the old text into the new one.
TEST(OutputChange, AgreesWithTheLongestCommonSubsequenceAndPatchesBack) {
  // The fixed seed makes every failing round repeat.
  std::mt19937 random(12);
  const auto randomText = [&random]() {
    std::string text;
    // Up to 24 lines drawn from five letters, some with a carriage return, and sometimes an
    // unterminated tail, so equal lines recur often.
    const int lines = static_cast<int>(random() % 25);
    for (int i = 0; i < lines; ++i) {
      text += static_cast<char>('a' + random() % 5);
      if (random() % 7 == 0) text += '\r';
      text += '\n';
    }
    if (random() % 4 == 0) text += "tail";
    return text;
  };
  for (int round = 0; round < 2000; ++round) {
    const std::string old = randomText();
    const std::string fresh = randomText();
    const OutputChange change = compareContents(old, fresh, "F", true);
    const OutputChange counted = compareContents(old, fresh, "F", false);
    ASSERT_EQ(counted.added, change.added);
    ASSERT_EQ(counted.deleted, change.deleted);
    const std::size_t common = lcsLength(linesOf(old), linesOf(fresh));
    // Every new line that is not in a longest common subsequence counts as added; likewise, every
    // such old line counts as deleted.
    ASSERT_EQ(change.added, static_cast<std::int64_t>(linesOf(fresh).size() - common)) << old << "|" << fresh;
    ASSERT_EQ(change.deleted, static_cast<std::int64_t>(linesOf(old).size() - common)) << old << "|" << fresh;
    if (change.changed()) {
      // Unchanged pairs give an empty diff, so only changed pairs are patched back.
      ASSERT_EQ(applyUnifiedDiff(old, change.unifiedDiff), fresh) << old << "|" << fresh;
    }
  }
}

}  // namespace
}  // namespace varno
