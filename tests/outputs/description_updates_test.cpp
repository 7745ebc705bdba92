#include "outputs/description_updates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace varno {

namespace {

// Updates added in no order (as the look-ups find them), areas named again and
// again, texts longer than a merge buffer, enough for many runs: each area must
// end with the non-empty text of its last line, as if the list had been applied
// line by line.
TEST(DescriptionUpdates, EachAreaEndsWithTheTextOfItsLastLine) {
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
  std::mt19937 random(11);
  constexpr std::uint32_t kLines = 20000;
  std::vector<std::uint32_t> order(kLines);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), random);
  std::map<std::int32_t, std::pair<std::uint32_t, std::string>> last;  // by area: the last line with a text
  DescriptionUpdates updates(store.folder());
  for (const std::uint32_t line : order) {
    const auto recordNo = static_cast<std::int32_t>(random() % kAreas + 1);
    std::string text;
    if (random() % 10 != 0) {
      const std::size_t size = random() % 50 == 0 ? 3000 + random() % 3000 : random() % 30;
      text = std::string(size, static_cast<char>('a' + line % 26)) + std::to_string(line);
    }
    updates.add(recordNo, line, text);
    auto& [lastLine, lastText] = last[recordNo];
    if (!text.empty() && (lastText.empty() || line > lastLine)) {
      lastLine = line;
      lastText = text;
    }
  }
  updates.applyAll(store);
  EXPECT_EQ(updates.error(), "");
  for (const auto& [recordNo, lastOne] : last) {
    if (!lastOne.second.empty()) expected[static_cast<std::size_t>(recordNo - 1)] = lastOne.second;
  }
  store.forEach([&](AreaRecord& area) {
    ASSERT_EQ(area.description(), expected[static_cast<std::size_t>(area.recordNo() - 1)]) << area.recordNo();
  });
  store.close();
}

}  // namespace
}  // namespace varno
