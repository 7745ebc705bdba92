#include "platform/disk_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/test_folder.h"

namespace varno {
namespace {

using testing::TestFolder;

TEST(DiskIndex, KeepsTheFirstValueOfEveryKeyExactly) {
  TestFolder folder;
  std::string error;
  auto index = DiskIndex::create(folder.file("idx"), error);
  ASSERT_TRUE(index) << error;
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

// A link planted under the name of a scratch file must not make the run write
// over the file it points to: an empty file would take a database happily.
TEST(DiskIndex, NeverWritesThroughASymbolicLink) {
  TestFolder folder;
  testing::writeFile(folder.file("victim"), "");
  ASSERT_EQ(::symlink(folder.file("victim").c_str(), folder.file("idx").c_str()), 0);
  std::string error;
  auto index = DiskIndex::create(folder.file("idx"), error);
  if (index) index->insertIfAbsent("KEY", 1);
  index.reset();
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(testing::readFile(folder.file("victim")), "");
}

}  // namespace
}  // namespace varno
