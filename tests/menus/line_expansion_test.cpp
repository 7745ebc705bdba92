#include "menus/line_expansion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace varno {
namespace {

TEST(TokenField, FitsTheValueToTheTokenText) {
  struct {
    const char* token;
    const char* value;
    char letter;
    const char* field;
  } const cases[] = {
      {"%n", "7", 'n', "7 "},
      {"%n---", "123", 'n', "123  "},
      {"%T------", "SYSOP.ECHO", 'T', "SYSOP.EC"},
      {"%i-----", "", 'i', "       "},
      {"%n---x", "123", 'n', "123  x"},        // a character after the dashes stays
      {"%n--x", "12345", 'n', "1234x"},
      {"%n-x-", "ABCDEFGH", 'n', "ABCxD"},     // dashes take the value's characters in turn
      {"%-20n", "ABCDEF", 'n', "A-20B"},       // no width in the manner of a format string
      {"%-n--", "ABCDEFG", 'n', "A-BCD"},      // a dash in position 1 is counted, not filled
      {"%n-n-", "ABCDEF", 'n', "ABCnD"},       // only the first letter is filled
      {"%$--", "FIDO", '$', "FIDO"},
      {"%}", "30", '}', "30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatTokenField(c.token, c.value, c.letter), c.field) << c.token << " / " << c.value;
  }
}

AreaRecord area(const std::string& name, const std::string& description = "") {
  AreaRecord record;
  record.setName(name);
  record.setTag("TAG." + name);
  record.setDescription(description, DescPriority::MaxArea);
  record.setGroup("G" + name);
  return record;
}

std::string afterPass(const AreaRecord& record, std::string line) {
  expandLinePass(record, line);
  return line;
}

TEST(LinePass, FillsTheLeftmostTokenOfEachLetterOfOneKind) {
  const AreaRecord twelve = area("12", "Local chat");
  EXPECT_EQ(afterPass(twelve, "%n-- %i---------"), "12   Local chat ");
  // Characters written against a token belong to it: ":" and "]" stay in place.
  EXPECT_EQ(afterPass(twelve, "Area %n--: %T---------- [%g]"), "Area 12  : TAG.12       [G1]");
  // The right token waits for the next area.
  EXPECT_EQ(afterPass(twelve, "%n-- %n--"), "12   %n--");
  // Alternate tokens first, whatever their place in the line.
  EXPECT_EQ(afterPass(twelve, "%n-- %!-- %@---------"), "%n-- 12   Local chat ");
  EXPECT_EQ(afterPass(area("7"), afterPass(twelve, "%n-- %!--")), "7    12  ");
}

TEST(LinePass, PrintsTheRenumberingFiguresInDecimal) {
  AreaRecord record = area("1");
  record.setRenum(30, 250);
  EXPECT_EQ(afterPass(record, "%s-- %d--"), "250  30  ");
  EXPECT_EQ(afterPass(record, "%{ %}"), "25 30");
  EXPECT_EQ(afterPass(AreaRecord(), "%s-- %d"), "0    0 ");
}

TEST(LinePass, ATokenInAValueIsSearchedLikeTemplateText) {
  // The renum-days pair comes after the description: "%done" is filled in the same pass.
  EXPECT_EQ(afterPass(area("1", "100%done"), "%i------ %i------"), "1000 one %i------");
  // The name pair comes before it: "%net" waits for the next pass, and the next area.
  const std::string once = afterPass(area("1", "100%net"), "%i------ %i------");
  EXPECT_EQ(once, "100%net  %i------");
  EXPECT_EQ(afterPass(area("7", "Chat"), once), "1007 et  Chat    ");
}

// The pass as the template language defines it: every token looked for from the
// start of the line again, after every replacement.
void referencePass(const TokenValues& values, std::string& line) {
  const std::size_t kind = hasAlternateToken(line) ? 1 : 0;
  for (std::size_t pair = 0; pair < kTokenPairCount; ++pair) {
    const char letter = kTokenPairs[pair * 2 + kind];
    const auto token = findLetterToken(line, letter);
    if (!token) continue;
    line.replace(token->start, token->length,
                 formatTokenField(std::string_view(line).substr(token->start, token->length), values[pair], letter));
  }
}

// Lines of tokens filled by values that themselves hold tokens, blanks and
// dashes: pass after pass the expander must leave what the reference leaves.
TEST(LineExpander, EveryPassEqualsTheDefiningOne) {
  std::mt19937 random(42);
  const std::string lineAlphabet = "%%%n!T$i@g^s{d}--- x";
  const std::string valueAlphabet = "%n!i@d-- Ax";
  const auto text = [&](const std::string& alphabet, std::size_t size) {
    std::string made(size, ' ');
    for (char& c : made) c = alphabet[random() % alphabet.size()];
    return made;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string expected = text(lineAlphabet, random() % 40);
    LineExpander expander;
    expander.reset(expected);
    for (int pass = 0; pass < 30 && expander.hasToken(); ++pass) {
      ASSERT_TRUE(containsToken(expected)) << expected;
      TokenValues values;
      for (std::string& value : values) value = text(valueAlphabet, random() % 8);
      referencePass(values, expected);
      expander.pass(values);
      ASSERT_EQ(expander.line(), expected);
    }
    ASSERT_EQ(expander.hasToken(), containsToken(expected)) << expected;
  }
}

TEST(LinePass, BlankValuesEmptyEveryField) {
  std::string line = "%n-- %T--- %s %d-";
  expandLinePass(TokenValues{}, line);
  EXPECT_EQ(line, std::string(line.size(), ' '));
}

}  // namespace
}  // namespace varno
