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
};

// Enough areas for the list to be sorted in several runs and merged: the order
// must be that of a stable sort by name, so areas of equal names keep the
// store's order, and every item must come back whole.
TEST(MenuList, SortsOnDiskAsAStableSortInMemory) {
  for (const bool numerical : {false, true}) {
    SCOPED_TRACE(numerical);
    testing::TestFolder folder;
    MenuList list(folder.path(), numerical);
    std::mt19937 random(7);
    std::vector<Listed> expected;
    for (int i = 0; i < 30000; ++i) {
      AreaRecord area;
      area.setName(std::to_string(random() % 5000));
      area.setTag("TAG" + std::to_string(i));
      area.setDescription(std::string(random() % 40, 'd'), DescPriority::List);
      area.setPrivLevel(static_cast<PrivLevel>(i % 11));
      area.setKeys(static_cast<KeySet>(i % 16));
      list.add(area);
      expected.push_back({area.name(), area.tag()});
    }
    list.sort();
    std::stable_sort(expected.begin(), expected.end(), [numerical](const Listed& a, const Listed& b) {
      return compareMenuNames(a.name, b.name, numerical);
    });
    MenuList::Reader reader = list.read();
    MenuItem item;
    std::size_t at = 0;
    while (reader.next(item, [](PrivLevel, KeySet) { return true; })) {
      ASSERT_LT(at, expected.size());
      ASSERT_EQ(item.values[0], expected[at].name) << at;
      ASSERT_EQ(item.values[1], expected[at].tag) << at;
      const int number = std::stoi(item.values[1].substr(3));
      ASSERT_EQ(item.level, number % 11);
      ASSERT_EQ(item.keys, static_cast<KeySet>(number % 16));
      ++at;
    }
    EXPECT_EQ(at, expected.size());
    EXPECT_EQ(list.error(), "");
  }
}

}  // namespace
}  // namespace varno
