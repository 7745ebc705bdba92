#include "areas/numbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areas/area_classes.h"
#include "support/captured_console.h"
#include "support/test_folder.h"

namespace varno {
namespace {

using Names = std::vector<std::string>;

class NumberingTest : public ::testing::Test {
 protected:
  void SetUp() override { store.open(folder.path()); }
  void TearDown() override { store.close(); }

  // A Maximus area unless `flags` says otherwise.
  void commitArea(const std::string& tag, const std::string& numberTemplate = "%g%#", const std::string& group = "",
                  const std::string& name = "", std::uint32_t flags = AreaFlags::Publ) {
    AreaRecord area;
    area.setTag(tag);
    area.setGroup(group);
    area.setNumberTemplate(numberTemplate);
    area.setName(name);
    area.setFlags(flags);
    store.commit(std::move(area));
  }

  Names numberedNames() {
    numberAreas(console, store);
    Names names;
    store.forEach([&](AreaRecord& area) { names.push_back(area.name()); });
    return names;
  }

  testing::TestFolder folder;
  AreaStore store;
  testing::CapturedConsole console;
};

TEST_F(NumberingTest, TemplatesGroupsAndCountersPerPrefix) {
  commitArea("FIDO_SYSOP", "%t");
  commitArea("FIDO-SYSOP", "%t");
  commitArea("Fido_Sysop", "%T");
  commitArea("A1", "%g%#", "A");
  commitArea("B1", "%g%#", "B");
  commitArea("A2", "%g%#", "A");
  commitArea("A3", "%g%#", "A");
  commitArea("P1", "PLAIN");
  commitArea("P2", "PLAIN");
  commitArea("X", "%g-%t-%T-%#-%g", "G");
  EXPECT_EQ(numberedNames(), (Names{"FDSYSP", "FDSYSP01", "Fido_Sysop", "A01", "B01", "A02", "A03", "PLAIN", "PLAIN01",
                                    "G-X-X-01-%g"}));
  EXPECT_EQ(console.takeOut(), "<Area Numbering> \n10 area numbers added.                 \n");
}

TEST_F(NumberingTest, StepsOverTakenNamesAndLeavesOthersAlone) {
  commitArea("NAMED", "%g%#", "", "02");
  commitArea("ONE");
  commitArea("NOMAX", "%g%#", "", "", AreaFlags::Publ | AreaFlags::NoMax);
  commitArea("PASS", "%g%#", "", "", AreaFlags::Publ | AreaFlags::PassThru);
  commitArea("TWO");
  EXPECT_EQ(numberedNames(), (Names{"02", "01", "", "", "03"}));
  EXPECT_EQ(console.takeOut(), "<Area Numbering> \n2 area numbers added.                 \n");
}

}  // namespace
}  // namespace varno
