/*
 * Tests that numberAreas names each stored area from its number template, its group and a counter
 * kept per name prefix, steps over names already taken, and prints how many it added. The fixture
 * commits records into a store opened in a fresh folder; one call then numbers them all, and the
 * names are read back in the order the store visits its records.
 */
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

  // Declared before the store, so the folder is built first and removed only after the store is
  // gone.
  testing::TestFolder folder;
  AreaStore store;
  testing::CapturedConsole console;
};

TEST_F(NumberingTest, TemplatesGroupsAndCountersPerPrefix) {
  commitArea("FIDO_SYSOP", "%t");
  commitArea("FIDO-SYSOP", "%t");
  commitArea("Fido_Sysop", "%T");
  // Groups A and B count separately: A runs 01, 02, 03 even though B01 comes between them.
  commitArea("A1", "%g%#", "A");
  commitArea("B1", "%g%#", "B");
  commitArea("A2", "%g%#", "A");
  commitArea("A3", "%g%#", "A");
  // A template without %# still gets a counter once its text is taken, so the second PLAIN becomes
  // PLAIN01.
  commitArea("P1", "PLAIN");
  commitArea("P2", "PLAIN");
  // Only the first %g becomes the group; the expected name keeps the trailing %g as written.
  commitArea("X", "%g-%t-%T-%#-%g", "G");
  EXPECT_EQ(numberedNames(), (Names{"FDSYSP", "FDSYSP01", "Fido_Sysop", "A01", "B01", "A02", "A03", "PLAIN", "PLAIN01",
                                    "G-X-X-01-%g"}));
  EXPECT_EQ(console.takeOut(), "<Area Numbering> \n10 area numbers added.                 \n");
}

TEST_F(NumberingTest, StepsOverTakenNamesAndLeavesOthersAlone) {
  // NAMED keeps its entered 02, so ONE takes 01 and TWO steps over 02 to 03. The NoMax and
  // PassThru areas stay nameless and are not counted, which gives 2 added.
  commitArea("NAMED", "%g%#", "", "02");
  commitArea("ONE");
  commitArea("NOMAX", "%g%#", "", "", AreaFlags::Publ | AreaFlags::NoMax);
  commitArea("PASS", "%g%#", "", "", AreaFlags::Publ | AreaFlags::PassThru);
  commitArea("TWO");
  EXPECT_EQ(numberedNames(), (Names{"02", "01", "", "", "03"}));
  EXPECT_EQ(console.takeOut(), "<Area Numbering> \n2 area numbers added.                 \n");
}

// For a run whose later phases read no name: the same names are taken, in the
// name index, and no record changes.
TEST_F(NumberingTest, NamesEnteredOnlyAreTakenButNotStored) {
  commitArea("NAMED", "%g%#", "A", "A02");
  commitArea("ONE", "%g%#", "A");
  commitArea("TWO", "%g%#", "A");
  commitArea("NOMAX", "%g%#", "A", "", AreaFlags::Publ | AreaFlags::NoMax);
  commitArea("PLAIN", "PLAIN");
  EXPECT_TRUE(numberAreas(console, store, {}, NamesGiven::EnteredOnly));
  EXPECT_EQ(console.takeOut(), "<Area Numbering> \n3 area numbers added.                 \n");
  Names stored;
  store.forEach([&](AreaRecord& area) { stored.push_back(area.name()); });
  EXPECT_EQ(stored, (Names{"A02", "", "", "", ""}));
  // Record numbers start at 1 in commit order. The entered A02 stays with record 1, while ONE and
  // TWO take A01 and A03.
  for (const auto& [name, recordNo] : {std::pair{"A01", 2}, {"A02", 1}, {"A03", 3}, {"PLAIN", 5}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(store.nameExists(name));
    EXPECT_EQ(store.findByName(name)->recordNo(), recordNo);
  }
  EXPECT_FALSE(store.nameExists("A04"));
}

}  // namespace
}  // namespace varno
