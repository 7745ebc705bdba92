/*
 * Checks the template token scanner and the template reader. The three token queries
 * (containsToken, hasAlternateToken, findLetterToken) are compared with regular expressions on
 * random lines and on fixed cases. readMenuTemplate is then run on files written into a temporary
 * folder. Lines holding a "%" form the body, lines before the first of them the header, and every
 * other line after it the footer. A template that cannot be used ends the run with a RunError,
 * whose message and the standard-error text written before it are both compared.
 */
#include "menus/menu_template.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/regex.h"
#include "platform/run_error.h"
#include "support/captured_console.h"
#include "support/test_folder.h"

namespace varno {
namespace {

using testing::CapturedConsole;
using testing::TestFolder;
using testing::writeFile;

// The token patterns in the regular-expression form the template dialect gives
// them ("$", "^", "{", "}" are plain characters there): the scanner must find
// exactly what they find, on any line.
TEST(TokenPatterns, TheScannerFindsWhatThePatternsFind) {
  // Presence only: a "%" whose word (up to a blank or tab) reaches one of the token letters, so
  // "100%done" counts through its "d".
  const Regex anyToken("%[^ \t]*[n!i@T\\$g^s\\{d\\}]");
  // The alternate letters are a subset of the token letters: ! @ $ ^ { }.
  const Regex alternateToken("%[^ \t]*[!@\\$^\\{\\}]");
  std::vector<std::unique_ptr<Regex>> letters;
  for (const char letter : kTokenPairs) {
    // "$", "^", "{" and "}" are special in the regular expression, so they get a backslash; the
    // other letters stand as they are.
    const std::string escaped = std::string("$^{}").find(letter) != std::string::npos ? std::string("\\") + letter
                                                                                      : std::string(1, letter);
    // The trailing [^ \t]* stretches a match to the end of the word, so its start and length can
    // be compared with findLetterToken's.
    letters.push_back(std::make_unique<Regex>("%[^ \t]*" + escaped + "[^ \t]*"));
  }
  // A fixed seed makes any failing line reproducible.
  std::mt19937 random(1997);
  // "%" and "-" appear three times each, so tokens turn up often; the blank, the tab and "x" end
  // words or fill them without being letters.
  const std::string alphabet = "%%%n!T$i@g^s{d}--- \tx";
  for (int round = 0; round < 20000; ++round) {
    // Lengths run from 0 to 23, so the empty line is tried too.
    std::string line(random() % 24, ' ');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    ASSERT_EQ(containsToken(line), anyToken.foundIn(line)) << line;
    ASSERT_EQ(hasAlternateToken(line), alternateToken.foundIn(line)) << line;
    // letters was built in kTokenPairs order, so index i pairs each pattern with its letter.
    for (std::size_t i = 0; i < kTokenPairs.size(); ++i) {
      const auto expected = letters[i]->search(line);
      const auto found = findLetterToken(line, kTokenPairs[i]);
      ASSERT_EQ(found.has_value(), expected.has_value()) << line << " / " << kTokenPairs[i];
      // With no token found there is no start or length to compare.
      if (!found) continue;
      ASSERT_EQ(found->start, expected->start) << line << " / " << kTokenPairs[i];
      ASSERT_EQ(found->length, expected->length) << line << " / " << kTokenPairs[i];
    }
  }
}

// start is read only when token holds a value.
struct TokenCase {
  const char* line;
  char letter;
  std::optional<std::string> token;  // nothing: the letter finds no token
  std::size_t start;
};

TEST(TokenPatterns, FindTheLeftmostTokenOfALetter) {
  const TokenCase cases[] = {
      {"%n---x", 'n', "%n---x", 0},
      {"ab%n-- rest", 'n', "%n--", 2},
      {"x%i-- %n--", 'n', "%n--", 6},
      {"%i-n %n", 'n', "%i-n", 0},  // the letter anywhere in the word counts
      {"%%n-", 'n', "%%n-", 0},
      {"%n--\t%i--", 'i', "%i--", 5},
      {"% n--", 'n', std::nullopt, 0},
      {"%\tn--", 'n', std::nullopt, 0},
      {"%T-- %$---", '$', "%$---", 5},
      {"%^-- %g", '^', "%^--", 0},
      {"%{- %}--", '{', "%{-", 0},
      {"%{- %}--", '}', "%}--", 4},
      {"%{- %}--", 'n', std::nullopt, 0},
      {"100%done", 'd', "%done", 3},
      {"100%done", 'n', "%done", 3},
      {"100% done", 'd', std::nullopt, 0},
      {"%n--", 'x', std::nullopt, 0},  // not a token letter
  };
  // Comparing the substring checks the length; the start is checked on its own.
  for (const TokenCase& c : cases) {
    const auto found = findLetterToken(c.line, c.letter);
    ASSERT_EQ(found.has_value(), c.token.has_value()) << c.line << " / " << c.letter;
    if (!found) continue;
    EXPECT_EQ(std::string(c.line).substr(found->start, found->length), *c.token) << c.line << " / " << c.letter;
    EXPECT_EQ(found->start, c.start) << c.line << " / " << c.letter;
  }
}

// "%x-- $^{}" holds neither kind, because a "%" word with no letter is no token and the symbols
// stand in a word without "%".
TEST(TokenPatterns, TellWhetherALineHoldsAnyOrAnAlternateToken) {
  struct {
    const char* line;
    bool any;
    bool alternate;
  } const cases[] = {
      {"%n--", true, false},     {"Area %!--", true, true},  {"%$---", true, true},
      {"%^", true, true},        {"x %{- y", true, true},    {"%}", true, true},
      {"%@---", true, true},     {"100%done", true, false},  {"100% done", false, false},
      {"% n %\t!", false, false}, {"50%", false, false},     {"", false, false},
      {"%x-- $^{}", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(containsToken(c.line), c.any) << c.line;
    EXPECT_EQ(hasAlternateToken(c.line), c.alternate) << c.line;
  }
}

using Lines = std::vector<std::string>;

TEST(MenuTemplateReading, SortsLinesIntoHeaderBodyAndFooter) {
  TestFolder folder;
  const std::string path = folder.file("MENU.TPL");

  // The CR of each CRLF is dropped, and F1 and the empty line go to the footer even though a body
  // line follows them.
  writeFile(path, "H1\r\n%n--\r\nF1\r\n\r\n%i------\r\nF2");
  CapturedConsole console;
  // The third argument is the place put before messages, as in "SQUISH.CFG:7: ..." below.
  MenuTemplate read = readMenuTemplate(console, path, "SQUISH.CFG:1");
  EXPECT_EQ(read.header, Lines{"H1"});
  EXPECT_EQ(read.body, (Lines{"%n--", "%i------"}));
  EXPECT_EQ(read.footer, (Lines{"F1", "", "F2"}));

  // A line of plain text with a "%" is a body line all the same.
  writeFile(path, "We are 100% online\n%n\n");
  // The same object is assigned again, so nothing from the first read may stay behind.
  read = readMenuTemplate(console, path, "SQUISH.CFG:1");
  EXPECT_TRUE(read.header.empty());
  EXPECT_EQ(read.body, (Lines{"We are 100% online", "%n"}));
  EXPECT_TRUE(read.footer.empty());
}

// The file is written in lower case and asked for in upper case.
TEST(MenuTemplateReading, FindsTheTemplateIgnoringCase) {
  TestFolder folder;
  writeFile(folder.file("menu.tpl"), "%n\n");
  CapturedConsole console;
  EXPECT_EQ(readMenuTemplate(console, folder.file("MENU.TPL"), "SQUISH.CFG:1").body, Lines{"%n"});
}

// The run-ending message, and what was said on standard error before it.
std::pair<std::string, std::string> runEndOf(const std::string& name) {
  // The return value shows the result; the "the run goes on" marker makes a missing RunError fail
  // the comparison visibly.
  CapturedConsole console;
  try {
    readMenuTemplate(console, name, "SQUISH.CFG:7");
  } catch (const RunError& error) {
    EXPECT_EQ(error.status(), 1);
    EXPECT_EQ(error.stream(), MessageStream::Err);
    return {error.message(), console.takeErr()};
  }
  return {"the run goes on", console.takeErr()};
}

TEST(MenuTemplateReading, ATemplateThatCannotBeUsedEndsTheRunNamingThePlace) {
  TestFolder folder;
  const std::string none = folder.file("NONE.TPL");
  const std::string plain = folder.file("PLAIN.TPL");
  writeFile(plain, "Header only\r\nno place holders\r\n");
  const std::string empty = folder.file("EMPTY.TPL");
  writeFile(empty, "");
  struct Case {
    std::string name;
    std::string message;
    std::string placed;
  };
  const Case cases[] = {
      {none, ".BBS template file '" + none + "'not opened! ",
       "SQUISH.CFG:7: the menu template " + none + " cannot be opened: No such file or directory\n"},
      // BBSFILE without a template word.
      {"", ".BBS template file ''not opened! ",
       "SQUISH.CFG:7: the menu template  cannot be opened: No such file or directory\n"},
      // A folder opens but cannot be read as a template.
      {folder.path(), ".BBS template file '" + folder.path() + "'not opened! ",
       folder.path() + ":1: cannot be read from this line on: Is a directory\n"},
      {plain, "template file '" + plain + "' contains no tokens! ",
       plain + ": no line of the menu template holds a '%'\n"},
      {empty, "template file '" + empty + "' contains no tokens! ",
       empty + ": no line of the menu template holds a '%'\n"},
  };
  // Each case pairs the run-ending message with the text written on standard error.
  for (const Case& c : cases) {
    EXPECT_EQ(runEndOf(c.name), std::make_pair(c.message, c.placed)) << c.name;
  }
}

}  // namespace
}  // namespace varno
