#include "menus/line_expansion.h"

#include <gtest/gtest.h>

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

TEST(LinePass, BlankValuesEmptyEveryField) {
  std::string line = "%n-- %T--- %s %d-";
  expandLinePass(TokenValues{}, line);
  EXPECT_EQ(line, std::string(line.size(), ' '));
}

}  // namespace
}  // namespace varno
