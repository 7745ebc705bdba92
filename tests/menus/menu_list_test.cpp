#include "menus/menu_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace varno {
namespace {

struct Listed {
  std::string name;
  std::string tag;
  PrivLevel level;
  KeySet keys;
};

// Enough areas for the list to be sorted in several runs and merged: the order
// must be that of a stable sort by name, so areas of equal names keep the
// store's order, and every item must come back whole. A screen gets the items
// open to it in that order, whether the list is split by class (few classes)
// or read whole (more classes than a screen should merge).
TEST(MenuList, SortsOnDiskAsAStableSortInMemoryAndServesEachScreenItsItems) {
  struct Case {
    int levels;
    bool numerical;
  };
  for (const Case c : {Case{3, false}, Case{3, true}, Case{11, false}, Case{11, true}}) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels x 16 key sets, numerical " + std::to_string(c.numerical));
    testing::TestFolder folder;
    MenuList list(folder.path(), c.numerical);
    std::mt19937 random(7);
    std::vector<Listed> sorted;
    for (int i = 0; i < 30000; ++i) {
      AreaRecord area;
      area.setName(std::to_string(random() % 5000));
      area.setTag("TAG" + std::to_string(i));
      area.setDescription(std::string(random() % 40, 'd'), DescPriority::List);
      area.setPrivLevel(static_cast<PrivLevel>(i % c.levels));
      area.setKeys(static_cast<KeySet>(i % 16));
      list.add(area);
      sorted.push_back({area.name(), area.tag(), area.privLevel(), area.keys()});
    }
    list.sort();
    std::stable_sort(sorted.begin(), sorted.end(), [&c](const Listed& a, const Listed& b) {
      return compareMenuNames(a.name, b.name, c.numerical);
    });

    const auto expectItems = [&](const MenuList::Wanted& wanted, const auto& readNext) {
      std::vector<const Listed*> expected;
      for (const Listed& listed : sorted) {
        if (wanted(listed.level, listed.keys)) expected.push_back(&listed);
      }
      MenuItem item;
      std::size_t at = 0;
      while (readNext(item)) {
        ASSERT_LT(at, expected.size());
        ASSERT_EQ(item.values[0], expected[at]->name) << at;
        ASSERT_EQ(item.values[1], expected[at]->tag) << at;
        ASSERT_EQ(item.level, expected[at]->level);
        ASSERT_EQ(item.keys, expected[at]->keys);
        ++at;
      }
      EXPECT_EQ(at, expected.size());
    };
    const MenuList::Wanted all = [](PrivLevel, KeySet) { return true; };
    MenuList::Reader whole = list.read();
    expectItems(all, [&](MenuItem& item) { return whole.next(item, all); });
    for (const MenuList::Wanted& wanted : std::vector<MenuList::Wanted>{
             all,
             [](PrivLevel level, KeySet keys) { return level <= 1 && (keys & 0b0101) == keys; },
             [](PrivLevel level, KeySet keys) { return level == 2 && keys == 0; },
             [](PrivLevel, KeySet) { return false; }}) {
      MenuList::ScreenReader screen = list.readFor(wanted);
      expectItems(wanted, [&](MenuItem& item) { return screen.next(item); });
    }
    EXPECT_EQ(list.error(), "");
  }
}

}  // namespace
}  // namespace varno
