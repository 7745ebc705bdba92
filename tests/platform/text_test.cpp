#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/word_reader.h"

namespace varno {
namespace {

TEST(Text, TrimsBlanksButNotTabs) {
  EXPECT_EQ(trimBlanks("  a b  "), "a b");
  EXPECT_EQ(trimBlanks("\tA\t "), "\tA\t");
  EXPECT_EQ(trimBlanks("   "), "");
}

TEST(Text, UpperCasesAsciiOnly) {
  EXPECT_EQ(toUpperAscii("fido_sysop-\x84z"), "FIDO_SYSOP-\x84Z");
  EXPECT_TRUE(equalsIgnoringCaseAscii("Address", "ADDRESS"));
  EXPECT_FALSE(equalsIgnoringCaseAscii("Addresses", "ADDRESS"));
}

TEST(Text, ReplaceAllDoesNotRescanInsertedText) {
  std::string text = "%t and %t";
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
  WordReader words(" \tECHOAREA\tFOO  C:\\MSG\\FOO\n-$ ");
  EXPECT_EQ(words.next(), "ECHOAREA");
  EXPECT_EQ(words.next(), "FOO");
  EXPECT_EQ(words.next(), "C:\\MSG\\FOO");
  EXPECT_EQ(words.next(), "-$");
  EXPECT_EQ(words.next(), "");
  EXPECT_EQ(words.next(), "");
  EXPECT_EQ(firstWord("   "), "");
}

}  // namespace
}  // namespace varno
