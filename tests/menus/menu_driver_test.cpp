/*
 * Runs writeMenuFile end to end on the fixture's store, from a template file to MSGAREA.BBS. The
 * menu file holds the template's header, a jump line for each screen, one labelled block of areas
 * per screen, and the footer. Further tests cover when [quit] ends the footer, a menu file that
 * cannot be created, the limit on key combinations, and fatal template or key errors. Those errors
 * leave an existing menu file and its backup untouched.
 */
#include "menus/menu_driver.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/menu_test_support.h"
#include "platform/run_error.h"
#include "platform/text.h"

namespace varno {
namespace {

using testing::fileExists;
using testing::readFile;
using testing::writeFile;

// File names are passed in lower case, but menu() reads "MSGAREA.BBS": the writer upper-cases the
// names it gets.
class MenuFileTest : public testing::MenuStoreFixture {
 protected:
  // Names in lower case: the program upper-cases them and finds the files ignoring case.
  std::string menuPath() const { return folder.file("msgarea.bbs"); }
  std::string templatePath() const { return folder.file("menu.tpl"); }

  bool writeMenu(const std::string& exclusiveKeys = "", bool numerical = false) {
    return writeMenuFile(console, outputs, store, {menuPath(), templatePath(), exclusiveKeys, numerical, "SQUISH.CFG:1"});
  }
  std::string menu() const { return readFile(folder.file("MSGAREA.BBS")); }
};

// Trace: area "3" has the key A, so A counts as used even though NoMax keeps the area off every
// screen. With 1 and A exclusive, each level gets the screens 1, A and none, and never 1A. Area 2
// (W, key 1) shows on S1 and W1 only, area 1 shows on every screen, and areas are listed by name.
TEST_F(MenuFileTest, HeaderJumpBlockScreensAndFooter) {
  writeFile(templatePath(), "Header line\r\n%n-- %i--------\r\nFooter 1\r\nFooter 2\r\n");
  addArea("2", 'W', "1");
  addArea("1", 'N');
  addArea("3", 'S', "A", AreaFlags::Publ | AreaFlags::NoMax);  // counted in the survey, listed nowhere
  ASSERT_TRUE(writeMenu("1A"));
  EXPECT_EQ(menu(),
            "Header line\r\n"
            "[GE S][ifkey]1 [goto !S1]\r\n"
            "[GE S][ifkey]A [goto !SA]\r\n"
            "[GE S][goto !S]\r\n"
            "[GE W][ifkey]1 [goto !W1]\r\n"
            "[GE W][ifkey]A [goto !WA]\r\n"
            "[GE W][goto !W]\r\n"
            "[GE N][ifkey]1 [goto !N1]\r\n"
            "[GE N][ifkey]A [goto !NA]\r\n"
            "[GE N][goto !N]\r\n"
            "[/!S1]1    Area 1    \r\n2    Area 2    \r\n[goto !footer]\r\n"
            "[/!SA]1    Area 1    \r\n[goto !footer]\r\n"
            "[/!S]1    Area 1    \r\n[goto !footer]\r\n"
            "[/!W1]1    Area 1    \r\n2    Area 2    \r\n[goto !footer]\r\n"
            "[/!WA]1    Area 1    \r\n[goto !footer]\r\n"
            "[/!W]1    Area 1    \r\n[goto !footer]\r\n"
            "[/!N1]1    Area 1    \r\n[goto !footer]\r\n"
            "[/!NA]1    Area 1    \r\n[goto !footer]\r\n"
            "[/!N]1    Area 1    \r\n[goto !footer]\r\n"
            "[/!footer]Footer 1\r\nFooter 2[quit]");
}

// The footer is the template text after the body line. [quit] follows as soon as the footer has a
// line, even an empty one, as in the third case. Line feeds alone are written out as CRLF.
TEST_F(MenuFileTest, TheFooterEndsWithQuitOnlyWhenThereIsOne) {
  struct {
    const char* menuTemplate;
    const char* menu;
  } const cases[] = {
      {"%n\r\n", "[/!footer]"},
      {"%n\r\nBye\r\n", "[/!footer]Bye[quit]"},
      {"Top\n%n\n\n", "Top\r\n[/!footer][quit]"},
  };
  for (const auto& c : cases) {
    writeFile(templatePath(), c.menuTemplate);
    ASSERT_TRUE(writeMenu());
    EXPECT_EQ(menu(), c.menu) << c.menuTemplate;  // no areas: no screens
  }
}

// A folder that does not exist makes the phase return false instead of throwing a RunError.
TEST_F(MenuFileTest, AMenuFileThatCannotBeCreatedFailsThePhase) {
  writeFile(templatePath(), "%n\r\n");
  addArea("1", 'N');
  EXPECT_FALSE(writeMenuFile(console, outputs, store, {folder.file("missing/msgarea.bbs"), templatePath(), "", false, ""}));
}

// Seventeen free keys give 2^17 combinations, which is refused, and the check happens before the
// old file is opened for writing.
TEST_F(MenuFileTest, TooManyKeyCombinationsAreRefusedBeforeAnythingIsWritten) {
  writeFile(templatePath(), "%n\r\n");
  writeFile(folder.file("MSGAREA.BBS"), "old menu");
  addArea("1", 'N', "12345678ABCDEFGHI");  // 2^17 screens
  EXPECT_FALSE(writeMenu());
  EXPECT_EQ(menu(), "old menu");
  // Exclusive keys bring them down to 2 * 17.
  EXPECT_TRUE(writeMenu("2345678ABCDEFGHI"));
  // The widest screen comes first, so the jump block opens with N12.
  EXPECT_EQ(menu().find("[GE N][ifkey]12 [goto !N12]\r\n"), 0u);
}

// Each case must throw RunError with status 1 and this exact message. Afterwards the old menu is
// unchanged and no MSGAREA.VRN backup exists.
TEST_F(MenuFileTest, FatalEndsLeaveAnExistingMenuFileAlone) {
  writeFile(folder.file("MSGAREA.BBS"), "old menu");
  addArea("1", 'N', "1");
  const std::string templateName = toUpperAscii(templatePath());
  const struct {
    const char* menuTemplate;  // nothing: no template file
    const char* exclusiveKeys;
    std::string message;
  } cases[] = {
      {nullptr, "", ".BBS template file '" + templateName + "'not opened! "},
      {"no place holder\r\n", "", "template file '" + templateName + "' contains no tokens! "},
      {"%n\r\n", "1a", "Invalid keytag passed to 'KTag2Ord'."},
  };
  // The cases run in order: no template exists for the first one, and later cases write their own
  // template first.
  for (const auto& c : cases) {
    if (c.menuTemplate) writeFile(templatePath(), c.menuTemplate);
    try {
      writeMenu(c.exclusiveKeys);
      ADD_FAILURE() << "the run goes on: " << c.message;
    } catch (const RunError& error) {
      EXPECT_EQ(error.status(), 1);
      EXPECT_EQ(error.message(), c.message);
    }
  }
  EXPECT_EQ(menu(), "old menu");
  EXPECT_FALSE(fileExists(folder.file("MSGAREA.VRN")));
}

}  // namespace
}  // namespace varno
