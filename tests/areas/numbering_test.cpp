#include "areas/numbering.h"

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace varno {
namespace {

TEST(Numbering, AbbreviatesTagsAndExpandsPrefixes) {
  EXPECT_EQ(abbreviatedTag("FIDO_SYSOP"), "FDSYSP");
  EXPECT_EQ(abbreviatedTag("net.dev"), "NTDV");
  AreaRecord area;
  area.setTag("Fido_Sysop");
  area.setGroup("G");
  area.setNumberTemplate("%g-%t-%T-%#-%g");
  EXPECT_EQ(expandPrefix(area), "G-FDSYSP-Fido_Sysop-%#-%g");
}

class NumberingStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { store.open(folder.path()); }
  void TearDown() override { store.close(); }

  std::string nameFor(const std::string& numberTemplate, const std::string& group = "") {
    AreaRecord area;
    area.setTag("T" + std::to_string(serial++));
    area.setGroup(group);
    area.setNumberTemplate(numberTemplate);
    area.setFlag(AreaFlags::NoMax, false);
    assignName(store, state, area);
    std::string name = area.name();
    store.commit(std::move(area));
    return name;
  }

  testing::TestFolder folder;
  AreaStore store;
  NumberingState state;
  int serial = 0;
};

TEST_F(NumberingStoreTest, CountersRunOnPerPrefixAndStepOverTakenNames) {
  EXPECT_EQ(nameFor("%g%#", "A"), "A01");
  EXPECT_EQ(nameFor("%g%#", "B"), "B01");
  EXPECT_EQ(nameFor("%g%#", "A"), "A02");
  EXPECT_EQ(nameFor("%g%#", "A"), "A03");
  EXPECT_EQ(nameFor("PLAIN"), "PLAIN");
  EXPECT_EQ(nameFor("PLAIN"), "PLAIN01");
  EXPECT_EQ(nameFor("PLAIN"), "PLAIN02");
}

TEST_F(NumberingStoreTest, StopsAtTenThousandPerPrefix) {
  state.lastPrefix = "X%#";
  state.counter = 9998;
  EXPECT_EQ(nameFor("X%#"), "X9999");
  EXPECT_EQ(nameFor("X%#"), "");
  EXPECT_EQ(nameFor("X%#"), "");
  EXPECT_EQ(nameFor("Y%#"), "Y01");
}

}  // namespace
}  // namespace varno
