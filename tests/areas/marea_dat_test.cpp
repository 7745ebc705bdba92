#include "areas/marea_dat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace varno {
namespace {

using testing::TestFolder;
using testing::writeFile;

// Checked: a field past the end of the bytes is a mistake of the test.
void put16(std::string& bytes, std::size_t at, std::size_t value) {
  bytes.at(at) = static_cast<char>(value & 0xFF);
  bytes.at(at + 1) = static_cast<char>((value >> 8) & 0xFF);
}

struct Area {
  std::string name;
  std::string path;
  std::string tag;
};

// One entry as the Maximus 3 compiler writes it: a header of `header` bytes
// (its length, the override count, the heap length, then the offsets of name,
// access, path, tag and description), the overrides, the heap.
std::string entry(const Area& area, std::size_t header = 66, std::size_t overrides = 0) {
  std::string heap(1, '\0');  // offset 0: the empty text
  const auto add = [&heap](const std::string& text) {
    const std::size_t at = heap.size();
    heap += text;
    heap += '\0';
    return at;
  };
  // A header too short for the fields loses those beyond its end.
  std::string bytes(std::max<std::size_t>(header, 18), '\0');
  put16(bytes, 0, header);
  put16(bytes, 2, overrides);
  put16(bytes, 8, add(area.name));
  put16(bytes, 10, add("Normal"));
  put16(bytes, 12, area.path.empty() ? 0 : add(area.path));
  put16(bytes, 14, area.tag.empty() ? 0 : add(area.tag));
  put16(bytes, 16, add("A description"));
  put16(bytes, 4, heap.size());
  bytes.resize(header);
  return bytes + std::string(8 * overrides, 'o') + heap;
}

std::string mareaDat(const std::vector<std::string>& entries) {
  std::string bytes = "\x3f\x02\x49\x1a";
  for (const std::string& one : entries) bytes += one;
  return bytes;
}

struct Outcome {
  std::vector<std::string> tags;
  std::string damage;
};

Outcome readAll(const std::string& path) {
  MareaDatReader reader;
  EXPECT_TRUE(reader.open(path));
  Outcome outcome;
  for (AreaDatRecord record; reader.next(record);) outcome.tags.push_back(record.name + "=" + record.tag);
  outcome.damage = reader.damage();
  EXPECT_FALSE(reader.failed());
  return outcome;
}

TEST(MareaDat, ReadsEveryEntryWhateverItsHeaderAndOverrides) {
  TestFolder folder;
  writeFile(folder.file("marea.dat"), mareaDat({entry({"1", "/msg/a", ""}), entry({"MUF", "/msg/m", "MUFFIN"}, 70, 2),
                                                 entry({"4", "/msg/f", "FIDOTEST"}, 18)}));
  EXPECT_TRUE(isMareaDat(folder.file("MAREA.DAT")));  // found whatever its case
  const Outcome outcome = readAll(folder.file("MAREA.DAT"));
  EXPECT_EQ(outcome.tags, (std::vector<std::string>{"1=", "MUF=MUFFIN", "4=FIDOTEST"}));
  EXPECT_EQ(outcome.damage, "");
  writeFile(folder.file("area.dat"), "ADAT");
  EXPECT_FALSE(isMareaDat(folder.file("area.dat")));
}

TEST(MareaDat, ADamagedFileSaysWhereAndWhat) {
  std::string outsideHeap = entry({"2", "/msg/b", "B"});
  put16(outsideHeap, 14, 500);
  std::string noNul = entry({"2", "/msg/b", "B"});
  noNul.back() = 'x';  // the description loses its NUL; the tag before it is fine
  const struct {
    std::string bytes;
    std::vector<std::string> tags;
    std::string damage;
  } cases[] = {
      {mareaDat({entry({"1", "/a", "A"}), entry({"2", "/b", "B"}, 12)}), {"1=A"}, "a header of 12 bytes in area 2"},
      {mareaDat({entry({"1", "/a", "A"}), outsideHeap}), {"1=A"}, "a text outside its string heap in area 2"},
      {mareaDat({entry({"1", "/a", "A"})}).substr(0, 40), {}, "the file ends inside an entry in area 1"},
      {mareaDat({entry({"1", "/a", "A"})}) + "\x42", {"1=A"}, "the file ends inside an entry in area 2"},
      {mareaDat({entry({"1", "/a", "A"})}).substr(0, 90), {}, "the file ends inside an entry in area 1"},
      {mareaDat({noNul}), {"2=B"}, ""},
      {mareaDat({}), {}, ""},
  };
  TestFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    writeFile(folder.file("MAREA.DAT"), c.bytes);
    const Outcome outcome = readAll(folder.file("MAREA.DAT"));
    EXPECT_EQ(outcome.tags, c.tags);
    EXPECT_EQ(outcome.damage, c.damage);
  }
}

// The files written by the Maximus 3 compiler: the small ones and the 198 areas
// of an echo list, whose every echo carries its tag.
TEST(MareaDat, ReadsTheCompilersFiles) {
  const std::filesystem::path root = std::filesystem::path(VARNO_REALWORLD_DIR) / "silt-mecca-generated";
  if (!std::filesystem::exists(root)) GTEST_SKIP() << "real-world data folder not present";
  for (const char* folder : {"small-dos-1120", "small-unix-1248"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(readAll((root / folder / "marea.dat").string()).tags,
              (std::vector<std::string>{"1=", "NET=", "MUF=MUFFIN", "4=FIDOTEST.ECHO", "6="}));
  }
  const Outcome big = readAll((root / "fidonet-na-198-areas-dos-1120" / "marea.dat").string());
  ASSERT_EQ(big.tags.size(), 198u);
  EXPECT_EQ(big.tags[1], "2=4DOS");
  EXPECT_EQ(big.tags.back(), "198=ZONE3_TECH");
  EXPECT_EQ(big.damage, "");
}

}  // namespace
}  // namespace varno
