/*
 * Tests the ASCII text helpers for trimming, case, replacing and reading a leading integer, and
 * WordReader's splitting into words. The random test compares WordReader with a byte-by-byte split
 * built on isWordSeparator.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/word_reader.h"

namespace varno {
namespace {

// Only spaces are trimmed; tabs at either end stay.
TEST(Text, TrimsBlanksButNotTabs) {
  EXPECT_EQ(trimBlanks("  a b  "), "a b");
  EXPECT_EQ(trimBlanks("\tA\t "), "\tA\t");
  EXPECT_EQ(trimBlanks("   "), "");
}

TEST(Text, UpperCasesAsciiOnly) {
  // Byte 0x84 is left as it is; only a to z are raised.
  EXPECT_EQ(toUpperAscii("fido_sysop-\x84z"), "FIDO_SYSOP-\x84Z");
  EXPECT_TRUE(equalsIgnoringCaseAscii("Address", "ADDRESS"));
  EXPECT_FALSE(equalsIgnoringCaseAscii("Addresses", "ADDRESS"));
}

TEST(Text, ReplaceAllDoesNotRescanInsertedText) {
  std::string text = "%t and %t";
  // Each insertion brings a new %t, and it stays as written, so the result holds two copies and
  // the replacing does not run on without end.
  replaceAll(text, "%t", "x%ty");
  EXPECT_EQ(text, "x%ty and x%ty");
}

TEST(Text, EraseAndReplaceTouchOnlyTheFirstOccurrence) {
  std::string text = "ab ab";
  eraseFirst(text, "ab");
  EXPECT_EQ(text, " ab");
  EXPECT_TRUE(replaceFirst(text, "ab", "cd"));
  EXPECT_EQ(text, " cd");
  EXPECT_FALSE(replaceFirst(text, "zz", "y"));
}

TEST(Text, LeadingIntegerReadsLikeAtoi) {
  const struct {
    const char* text;
    std::int64_t value;
  } cases[] = {{"30", 30}, {"  -12x", -12}, {"+7", 7}, {"", 0}, {"x5", 0}, {"99999999999999", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(leadingInteger(c.text), c.value) << c.text;
}

TEST(WordReader, SplitsAtBlanksTabsAndLineFeedsAndThenStaysEmpty) {
  // Backslashes stay inside a word, and once the words run out next keeps returning the empty
  // view.
  WordReader words(" \tECHOAREA\tFOO  C:\\MSG\\FOO\n-$ ");
  EXPECT_EQ(words.next(), "ECHOAREA");
  EXPECT_EQ(words.next(), "FOO");
  EXPECT_EQ(words.next(), "C:\\MSG\\FOO");
  EXPECT_EQ(words.next(), "-$");
  EXPECT_EQ(words.next(), "");
  EXPECT_EQ(words.next(), "");
  EXPECT_EQ(firstWord("   "), "");
}

// Words and runs of separators of every length, next to bytes that are not
// separators though they look like them: the same words as one byte at a time.
TEST(WordReader, LongWordsAndRunsSplitAsByteByByte) {
  // The length 10 keeps the embedded NUL along with x and -; the high bytes and the other control
  // characters join the mix so that only isWordSeparator decides where words end.
  const std::string alphabet = std::string(" \t\n\r\v\f\0x-", 10) + "\xA0\xFF";
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const std::size_t pieces = random() % 12;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
      text.append(random() % 40, alphabet[random() % alphabet.size()]);
    }
    std::vector<std::string_view> expected;
    for (std::size_t at = 0; at < text.size();) {
      while (at < text.size() && isWordSeparator(text[at])) ++at;
      const std::size_t start = at;
      while (at < text.size() && !isWordSeparator(text[at])) ++at;
      if (at > start) expected.push_back(std::string_view(text).substr(start, at - start));
    }
    WordReader words(text);
    std::vector<std::string_view> got;
    for (std::string_view word = words.next(); !word.empty(); word = words.next()) got.push_back(word);
    ASSERT_EQ(got, expected) << round;
    // Once the last word is read, nothing is left over.
    EXPECT_EQ(words.rest(), "") << round;
  }
}

}  // namespace
}  // namespace varno
