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
  EXPECT_EQ(areaBlockLines(console, area), (std::vector<std::string>{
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
  EXPECT_EQ(areaBlockLines(console, AreaRecord()),
            (std::vector<std::string>{"MsgAccess   Disgrace", "Type        *.Msg  ", "Public Only", "Origin  0  "}));
  EXPECT_EQ(console.err(), "");
}

TEST(AreaBlockLines, NeitherPublicNorPrivateIsReportedAndLeavesTheLineOut) {
  testing::CapturedConsole console;
  AreaRecord area;
  area.setFlags(AreaFlags::Loc);
  EXPECT_EQ(areaBlockLines(console, area),
            (std::vector<std::string>{"MsgAccess   Disgrace", "Type        *.Msg  ", "Origin  0  "}));
  EXPECT_EQ(console.err(), "ERROR: Neither Public nor Private messages allowed?? ");
}

}  // namespace
}  // namespace varno
