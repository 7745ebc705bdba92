#include "platform/run_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace varno {
namespace {

struct Added {
  std::uint64_t key1;
  std::uint32_t key2;
  std::string payload;
};

enum class Keys { Few, Hashes, RecordNumbers };

// Records in random order over many runs, with equal keys within a run and
// across runs and payloads larger than a merge buffer: the merge must give them
// all back as a stable sort by key would. First keys few and crowded, spread
// over 64 bits as hashes are (some repeated), or small as record numbers are.
TEST(RunFile, MergesRunsAsAStableSortByKey) {
  for (const Keys keys : {Keys::Few, Keys::Hashes, Keys::RecordNumbers})
  for (const std::size_t batchBytes : {std::size_t{0}, std::size_t{300}, std::size_t{64 * 1024}}) {
    SCOPED_TRACE(batchBytes);
    SCOPED_TRACE(static_cast<int>(keys));
    testing::TestFolder folder;
    RunFile file(folder.path());
    std::mt19937_64 random(3);
    std::vector<Added> added;
    std::string batch;
    for (int i = 0; i < 5000; ++i) {
      std::uint64_t key1 = 0;
      switch (keys) {
        case Keys::Few:  // the top bits used too
          key1 = (random() % 40) << 58 | random() % 3;
          break;
        case Keys::Hashes:
          key1 = !added.empty() && random() % 10 == 0 ? added[random() % added.size()].key1 : random();
          break;
        case Keys::RecordNumbers:
          key1 = random() % 20000 + 1;
          break;
      }
      Added record{key1, static_cast<std::uint32_t>(random() % 4),
                   std::to_string(i) + std::string(random() % 100 == 0 ? 5000 : random() % 20, 'p')};
      RunFile::addRecord(batch, record.key1, record.key2, record.payload.size()).raw(record.payload);
      added.push_back(record);
      if (batch.size() >= batchBytes) file.addRun(batch);
    }
    file.addRun(batch);
    file.addRun(batch);  // an empty batch adds no run
    std::stable_sort(added.begin(), added.end(), [](const Added& a, const Added& b) {
      return a.key1 != b.key1 ? a.key1 < b.key1 : a.key2 < b.key2;
    });
    RunFile::Merger merger(file, 8 * 1024);
    std::string_view record;
    std::size_t at = 0;
    while (merger.next(record)) {
      ASSERT_LT(at, added.size());
      ASSERT_EQ(recordKey1(record), added[at].key1) << at;
      ASSERT_EQ(recordKey2(record), added[at].key2) << at;
      ASSERT_EQ(record.substr(RunFile::kKeySize), added[at].payload) << at;
      ++at;
    }
    EXPECT_EQ(at, added.size());
    EXPECT_FALSE(merger.next(record));
    EXPECT_EQ(file.error(), "");
  }
}

}  // namespace
}  // namespace varno
