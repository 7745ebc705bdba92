#include "platform/background_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>

#include "support/test_folder.h"

namespace varno {
namespace {

std::string contentOf(int fd, std::size_t size) {
  std::string content(size, '\0');
  EXPECT_EQ(::pread(fd, content.data(), size, 0), static_cast<ssize_t>(size));
  return content;
}

// Writes of random sizes at random places, overlapping one another: the file
// must end as the same writes made one after the other would leave it, and a
// settled range must read as it stands at that point, however many writes are
// on their way.
TEST(WriteLane, WritesLandInTheOrderHandedOver) {
  testing::TestFolder folder;
  const int fd = ::open(folder.file("lane").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  constexpr std::size_t kFileSize = 256 * 1024;
  std::string model(kFileSize, '\0');
  ASSERT_EQ(::pwrite(fd, model.data(), model.size(), 0), static_cast<ssize_t>(kFileSize));
  {
    WriteLane lane(fd);
    std::mt19937 random(7);
    std::string bytes;
    for (int i = 0; i < 400; ++i) {
      const std::size_t size = 1 + random() % 70000;
      const std::size_t offset = random() % (kFileSize - size);
      bytes.assign(size, static_cast<char>('a' + i % 26));
      model.replace(offset, size, bytes);
      ASSERT_TRUE(lane.write(offset, bytes, size));
      if (i % 7 == 0) {
        const std::size_t from = random() % kFileSize;
        const std::size_t to = std::min(kFileSize, from + 1 + random() % 5000);
        ASSERT_TRUE(lane.settle(from, to));
        std::string read(to - from, '\0');
        ASSERT_EQ(::pread(fd, read.data(), read.size(), static_cast<off_t>(from)), static_cast<ssize_t>(read.size()));
        ASSERT_EQ(read, model.substr(from, to - from)) << "write " << i;
      }
    }
    ASSERT_TRUE(lane.drain());
    EXPECT_EQ(contentOf(fd, kFileSize), model);
  }
  ::close(fd);
}

// A write that fails is reported by the next call on the lane, with its errno,
// and nothing is written after it.
TEST(WriteLane, AFailedWriteIsReportedAndStopsTheLane) {
  testing::TestFolder folder;
  const std::string path = folder.file("read-only");
  ::close(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600));
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  {
    WriteLane lane(fd);
    std::string bytes = "lost";
    lane.write(0, bytes, 4);  // may fail at once or in the background
    errno = 0;
    EXPECT_FALSE(lane.drain());
    EXPECT_EQ(errno, EBADF);
    bytes = "also lost";
    errno = 0;
    EXPECT_FALSE(lane.write(0, bytes, bytes.size()));
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(lane.settle(0, 100));
  }
  ::close(fd);
}

}  // namespace
}  // namespace varno
