#include "platform/hash_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_folder.h"

namespace varno {
namespace {

using testing::TestFolder;

std::unique_ptr<HashIndex> newIndex(const TestFolder& folder) {
  std::string error;
  auto index = HashIndex::create(folder.file("idx"), error);
  EXPECT_TRUE(index) << error;
  return index;
}

TEST(HashIndex, KeepsTheFirstValueOfEveryKeyExactly) {
  TestFolder folder;
  auto index = newIndex(folder);
  const std::string longTag(2000, 'T');
  EXPECT_TRUE(index->insertIfAbsent("FIDO_SYSOP", 1));
  EXPECT_FALSE(index->insertIfAbsent("FIDO_SYSOP", 2));
  EXPECT_TRUE(index->insertIfAbsent("fido_sysop", 3));
  EXPECT_TRUE(index->insertIfAbsent("", 4));
  EXPECT_TRUE(index->insertIfAbsent(longTag, 5));
  EXPECT_TRUE(index->insertIfAbsent(longTag + "X", 6));
  EXPECT_TRUE(index->insertIfAbsent(std::string("a\0b", 3), 7));
  EXPECT_EQ(index->find("FIDO_SYSOP"), 1);
  EXPECT_EQ(index->find("fido_sysop"), 3);
  EXPECT_EQ(index->find(""), 4);
  EXPECT_EQ(index->find(longTag), 5);
  EXPECT_EQ(index->find(longTag + "X"), 6);
  EXPECT_EQ(index->find(std::string("a\0b", 3)), 7);
  EXPECT_EQ(index->find("a"), std::nullopt);
  EXPECT_EQ(index->error(), "");
  index->remove();
  EXPECT_FALSE(testing::fileExists(folder.file("idx")));
}

// Enough keys, short and long, to write more runs than are kept unmerged and to
// grow the filter many times over: every key still leads to its first value.
TEST(HashIndex, FindsEveryKeyThroughMergesAndGrowth) {
  TestFolder folder;
  auto index = newIndex(folder);
  const auto keyOf = [](int i) { return (i % 50 == 0 ? std::string(300, 'L') : "KEY") + std::to_string(i); };
  constexpr int kKeys = 150000;
  for (int i = 0; i < kKeys; ++i) ASSERT_TRUE(index->insertIfAbsent(keyOf(i), i)) << i;
  for (int i = 0; i < kKeys; i += 7) EXPECT_FALSE(index->insertIfAbsent(keyOf(i), -i));
  for (int i = 0; i < kKeys; ++i) {
    ASSERT_EQ(index->find(keyOf(i)), i) << i;
    ASSERT_EQ(index->find("NOT" + std::to_string(i)), std::nullopt) << i;
  }
  EXPECT_EQ(index->error(), "");
}

// A link planted under the name of a scratch file must not make the run write
// over the file it points to.
TEST(HashIndex, NeverWritesThroughASymbolicLink) {
  TestFolder folder;
  testing::writeFile(folder.file("victim"), "");
  ASSERT_EQ(::symlink(folder.file("victim").c_str(), folder.file("idx").c_str()), 0);
  std::string error;
  EXPECT_FALSE(HashIndex::create(folder.file("idx"), error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(testing::readFile(folder.file("victim")), "");
}

}  // namespace
}  // namespace varno
