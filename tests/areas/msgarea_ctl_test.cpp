/*
 * Tests of areaBlockLines, which turns an AreaRecord into the lines of one area block under a
 * MsgAreaGrammar and writes problems to the console's error stream. With the default grammar the
 * lines use MsgName, MsgInfo, MsgAccess and separate flag lines. With a grammar built from 3 and
 * two addresses, the same fields come out as Tag, Desc, ACS, Path and a single Style line.
 * CapturedConsole collects the error output so it can be compared exactly, including where its
 * lines end.
 */
#include "areas/msgarea_ctl.h"

#include <gtest/gtest.h>

#include "support/captured_console.h"

namespace varno {
namespace {

TEST(AreaBlockLines, FollowTheFieldsInOrder) {
  testing::CapturedConsole console;
  AreaRecord area;
  area.setFlags(AreaFlags::Publ | AreaFlags::Priv | AreaFlags::RO | AreaFlags::RealName | AreaFlags::AnonOK |
                AreaFlags::Loc | AreaFlags::Net);
  area.setTag("NETMAIL");
  area.setPath("C:\\NET");
  area.setPrivLevel(10);
  area.setKeys(KTags2Set("A81"));
  area.setRenum(-5, 300);
  area.setOrigin(-1, "My BBS");
  area.editExtraLines() = {"STYLE QUOTE"};
  // The access line joins the level name and the keys, Sysop for level 10 and the letters of A81
  // in mask order. The Net flag makes the path line start with Netmail.
  EXPECT_EQ(areaBlockLines(console, area, MsgAreaGrammar{}), (std::vector<std::string>{
                                      "MsgName     NETMAIL",
                                      "MsgInfo     NETMAIL",
                                      "MsgAccess   Sysop/18A",
                                      "Netmail     C:\\NET",
                                      "Type        *.Msg  ",
                                      "Renum Days  -5",
                                      "Renum Max   300",
                                      "Private and Public",
                                      "Read-Only",
                                      "Use Realname",
                                      "Anonymous OK",
                                      "Origin  -1  My BBS",
                                      "STYLE QUOTE",
                                  }));
}

TEST(AreaBlockLines, AnEmptyRecordStillHasAccessTypeAndOrigin) {
  testing::CapturedConsole console;
  // A default record with level 1 gets Disgrace and Public Only; the name and info lines are left
  // out when the tag is empty.
  EXPECT_EQ(areaBlockLines(console, AreaRecord(), MsgAreaGrammar{}),
            (std::vector<std::string>{"MsgAccess   Disgrace", "Type        *.Msg  ", "Public Only", "Origin  0  "}));
  EXPECT_EQ(console.err(), "");
}

TEST(AreaBlockLines, NeitherPublicNorPrivateIsReportedAndLeavesTheLineOut) {
  testing::CapturedConsole console;
  AreaRecord area;
  area.setFlags(AreaFlags::Loc);
  // The file number picks from configFiles, so 1 names MORE.CFG in the place prefix
  // "MORE.CFG:456".
  area.setDefinedAt(1, 456);
  MsgAreaGrammar grammar;
  grammar.configFiles = {"SQUISH.CFG", "MORE.CFG"};
  EXPECT_EQ(areaBlockLines(console, area, grammar),
            (std::vector<std::string>{"MsgAccess   Disgrace", "Type        *.Msg  ", "Origin  0  "}));
  area.setTag("FIDO_SYSOP");
  areaBlockLines(console, area, grammar);
  // The message of old ends no line; the line that names the place starts one.
  EXPECT_EQ(console.err(),
            "MORE.CFG:456: area : neither public nor private messages allowed\n"
            "ERROR: Neither Public nor Private messages allowed?? \n"
            "MORE.CFG:456: area FIDO_SYSOP: neither public nor private messages allowed\n"
            "ERROR: Neither Public nor Private messages allowed?? ");
}

// The same fields in the grammar of Maximus 3: its class names, one Style line,
// and the origin with the area's primary address.
TEST(AreaBlockLines, Maximus3TakesTheSameFieldsInItsOwnWords) {
  testing::CapturedConsole console;
  const MsgAreaGrammar grammar{3, {"2:5020/1234", "1:249/128@fidonet"}, {}};
  AreaRecord net;
  net.setFlags(AreaFlags::Publ | AreaFlags::Priv | AreaFlags::RO | AreaFlags::RealName | AreaFlags::AnonOK |
               AreaFlags::Net);
  net.setTag("NETMAIL");
  net.setPath("C:\\NET");
  net.setPrivLevel(PTag2Ord('P'));
  net.setKeys(KTags2Set("A81"));
  net.setRenum(-5, 300);
  // Address 1 picks the second grammar address without its @fidonet part. In the cases below, 0
  // picks the first, while -1 and 5, which name no listed address, print a dot.
  net.setOrigin(1, "My BBS");
  net.editExtraLines() = {"STYLE QUOTE"};
  EXPECT_EQ(areaBlockLines(console, net, grammar), (std::vector<std::string>{
                                                       "Tag     NETMAIL",
                                                       "Desc    NETMAIL",
                                                       "ACS     Privil/18A",
                                                       "Path    C:\\NET",
                                                       "Style   *.MSG Net Pub Pvt ReadOnly RealName Anon",
                                                       "Renum Days -5",
                                                       "Renum Max 300",
                                                       "Origin  1:249/128 . My BBS",
                                                       "STYLE QUOTE",
                                                   }));

  struct {
    std::uint32_t flags;
    std::int16_t originAddress;
    const char* originText;
    const char* style;
    const char* origin;  // nothing: no Origin line
  } const cases[] = {
      {AreaFlags::Publ | AreaFlags::Echo | AreaFlags::SquishFormat, 0, "", "Squish Echo Pub", nullptr},
      {AreaFlags::Priv | AreaFlags::Bad, 0, "Bad ones", "*.MSG Local Pvt", "2:5020/1234 . Bad ones"},
      {AreaFlags::Publ, -1, "", "*.MSG Local Pub", ". ."},
      {AreaFlags::Publ, 5, "Far", "*.MSG Local Pub", ". . Far"},
  };
  for (const auto& c : cases) {
    AreaRecord area;
    area.setFlags(c.flags);
    area.setOrigin(c.originAddress, c.originText);
    const auto lines = areaBlockLines(console, area, grammar);
    // Demoted is the word this grammar uses for the default level, where the default grammar says
    // Disgrace.
    EXPECT_EQ(lines[0], "ACS     Demoted");
    EXPECT_EQ(lines[1], std::string("Style   ") + c.style);
    EXPECT_EQ(lines.size(), c.origin ? 3u : 2u) << c.style;
    if (c.origin) {
      EXPECT_EQ(lines[2], std::string("Origin  ") + c.origin);
    }
  }
  EXPECT_EQ(console.takeErr(), "");
  AreaRecord neither;
  neither.setFlags(0);
  neither.setTag("FIDO_SYSOP");
  // With a tag, Tag and Desc come first, so Style is the fourth line. The error text carries no
  // place prefix, unlike the default-grammar test.
  EXPECT_EQ(areaBlockLines(console, neither, grammar)[3], "Style   *.MSG Local");
  EXPECT_EQ(console.takeErr(),
            "area FIDO_SYSOP: neither public nor private messages allowed\n"
            "ERROR: Neither Public nor Private messages allowed?? ");
}

}  // namespace
}  // namespace varno
