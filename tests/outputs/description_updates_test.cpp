#include "outputs/description_updates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace varno {
namespace {

// Many runs, areas named again and again across them and within one, texts
// longer than a merge buffer: each area must end with the last non-empty text
// given to it, as if every run had been applied in turn.
TEST(DescriptionUpdates, MergedRunsGiveEachAreaItsLastDescription) {
  testing::TestFolder folder;
  AreaStore store;
  store.open(folder.path());
  constexpr int kAreas = 60;
  std::vector<std::string> expected;
  for (int n = 1; n <= kAreas; ++n) {
    AreaRecord area;
    area.setTag("TAG" + std::to_string(n));
    expected.push_back(area.description());
    store.commit(std::move(area));
  }
  DescriptionUpdates updates(store.folder());
  std::mt19937 random(11);
  for (int run = 0; run < 1500; ++run) {
    struct Update {
      std::int32_t recordNo;
      std::string text;
    };
    std::vector<Update> batch;
    for (int i = static_cast<int>(random() % 6); i > 0; --i) {
      const auto recordNo = static_cast<std::int32_t>(random() % kAreas + 1);
      const std::size_t size = random() % 7 == 0 ? 3000 + random() % 3000 : random() % 30;
      batch.push_back({recordNo, std::string(size, static_cast<char>('a' + run % 26)) + std::to_string(run)});
      if (random() % 10 == 0) batch.back().text.clear();
    }
    std::stable_sort(batch.begin(), batch.end(), [](const Update& a, const Update& b) { return a.recordNo < b.recordNo; });
    std::vector<std::int32_t> recordNos;
    std::vector<std::string_view> texts;
    for (const Update& update : batch) {
      recordNos.push_back(update.recordNo);
      texts.push_back(update.text);
      if (!update.text.empty()) expected[static_cast<std::size_t>(update.recordNo - 1)] = update.text;
    }
    updates.addRun(recordNos, texts);
  }
  updates.applyAll(store);
  EXPECT_EQ(updates.error(), "");
  store.forEach([&](AreaRecord& area) {
    ASSERT_EQ(area.description(), expected[static_cast<std::size_t>(area.recordNo() - 1)]) << area.recordNo();
  });
  store.close();
}

}  // namespace
}  // namespace varno
