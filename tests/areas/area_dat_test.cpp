/*
 * Tests the area record reader on files built in memory by record and areaDat. It covers decoding
 * one record, accepting record lengths from 131 to 32767, and skipping a cut-off last record. It
 * also checks the refusal of the lengths 0, 6, 130, 0x8000 and 0xFFFF, and finding a file whose
 * name differs only in case. Real compiler files are read when present. The AreaDatReuseTest
 * fixture checks how reuseAreaDatNumbers gives stored areas the names of records whose tags match,
 * and which errors end the run.
 */
#include "areas/area_dat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/run_error.h"
#include "support/captured_console.h"
#include "support/test_folder.h"

namespace varno {
namespace {

using testing::TestFolder;
using testing::writeFile;

// The three texts of a record; record writes the name at offset 8, the path at 50 and the tag at
// 130.
struct Entry {
  std::string name;
  std::string path;
  std::string tag;
};

// One record as the Maximus compiler lays it out: the length at offset 4, the
// texts NUL-terminated at their offsets.
std::string record(std::int32_t length, const Entry& entry) {
  // Zero-filled, so each text ends with a NUL from the padding unless it reaches the next field or
  // the end of the record.
  std::string bytes(static_cast<std::size_t>(length), '\0');
  bytes.replace(0, 4, "ADAT");
  // Only two length bytes are set, low byte first, and bytes 6 and 7 stay zero: 1120 is 0x0460,
  // giving 0x60 then 0x04.
  bytes[4] = static_cast<char>(length & 0xFF);
  bytes[5] = static_cast<char>((length >> 8) & 0xFF);
  bytes.replace(8, entry.name.size(), entry.name);
  bytes.replace(50, entry.path.size(), entry.path);
  bytes.replace(130, entry.tag.size(), entry.tag);
  return bytes;
}

// Records are joined with no header, so the file size is a whole multiple of `length`.
std::string areaDat(std::int32_t length, const std::vector<Entry>& entries) {
  std::string bytes;
  for (const Entry& entry : entries) bytes += record(length, entry);
  return bytes;
}

// Checks the open result, collects the tag of each record next returns, and expects failed() to
// stay false, so a cut-off record must end reading quietly.
std::vector<std::string> tagsRead(const std::string& path, AreaDatReader::Opened expected = AreaDatReader::Opened::Ok) {
  AreaDatReader reader;
  EXPECT_EQ(reader.open(path), expected);
  std::vector<std::string> tags;
  AreaDatRecord entry;
  while (reader.next(entry)) tags.push_back(entry.tag);
  EXPECT_FALSE(reader.failed());
  return tags;
}

TEST(AreaDatRecordTest, TakesTheThreeTextsUpToTheirNul) {
  const AreaDatRecord entry = decodeAreaDatRecord(record(1120, {"MUF", "/msg/muffin", "MUFFIN"}));
  EXPECT_EQ(entry.name, "MUF");
  EXPECT_EQ(entry.path, "/msg/muffin");
  EXPECT_EQ(entry.tag, "MUFFIN");

  // A tag that fills the record to its last byte ends with the record.
  std::string full = record(140, {"1", "p", ""});
  // In a 140-byte record the tag at 130 plus ten characters fills the bytes up to 139, leaving no
  // NUL.
  full.replace(130, 10, "0123456789");
  EXPECT_EQ(decodeAreaDatRecord(full).tag, "0123456789");
}

TEST(AreaDatReaderTest, ReadsEveryCompleteRecordWhateverItsLength) {
  TestFolder folder;
  // The shortest record holds a one-letter tag without its NUL.
  const std::vector<Entry> three = {{"1", "a", "A"}, {"2", "b", "B"}, {"3", "c", "C"}};
  const std::vector<std::string> tags = {"A", "B", "C"};
  // 131 is the tag offset 130 plus one byte, just room for a one-letter tag; 32767 is the largest
  // length accepted here.
  for (const std::int32_t length : {131, 200, 1120, 1248, 32767}) {
    SCOPED_TRACE(length);
    writeFile(folder.file("AREA.DAT"), areaDat(length, three));
    EXPECT_EQ(tagsRead(folder.file("AREA.DAT")), tags);
    // A record cut short at the end of the file is not one.
    writeFile(folder.file("AREA.DAT"), areaDat(length, three) + record(length, {"4", "d", "D"}).substr(0, length - 1));
    EXPECT_EQ(tagsRead(folder.file("AREA.DAT")), tags);
  }
}

TEST(AreaDatReaderTest, FilesWithoutARecord) {
  TestFolder folder;
  // An empty file, a bare four-byte signature, and a record one byte short of its 1120: none
  // yields a tag.
  for (const std::string& content : {std::string(), std::string("ADAT"), record(1120, {"1", "a", "ONE"}).substr(0, 1119)}) {
    writeFile(folder.file("AREA.DAT"), content);
    EXPECT_TRUE(tagsRead(folder.file("AREA.DAT")).empty()) << content.size() << " bytes";
  }
}

TEST(AreaDatReaderTest, RefusesARecordLengthThatCannotReachTheTag) {
  TestFolder folder;
  // Only the first record's length bytes are overwritten; 130 stops just before the tag, and 6
  // stops right after the length field.
  for (const std::int32_t length : {0, 6, 130, 0xFFFF, 0x8000}) {
    SCOPED_TRACE(length);
    std::string bytes = areaDat(1120, {{"1", "a", "ONE"}, {"2", "b", "TWO"}});
    bytes[4] = static_cast<char>(length & 0xFF);
    bytes[5] = static_cast<char>((length >> 8) & 0xFF);
    writeFile(folder.file("AREA.DAT"), bytes);
    EXPECT_TRUE(tagsRead(folder.file("AREA.DAT"), AreaDatReader::Opened::BadRecordLength).empty());
  }
}

TEST(AreaDatReaderTest, FindsTheFileWhateverItsCase) {
  TestFolder folder;
  // Written as area.dat but opened as AREA.DAT, it is still found; a name with no match gives
  // NotOpened.
  writeFile(folder.file("area.dat"), areaDat(1120, {{"1", "a", "ONE"}}));
  EXPECT_EQ(tagsRead(folder.file("AREA.DAT")), std::vector<std::string>{"ONE"});
  AreaDatReader reader;
  EXPECT_EQ(reader.open(folder.file("MISSING.DAT")), AreaDatReader::Opened::NotOpened);
}

// Files written by the Maximus compiler in both record layouts found in the field.
TEST(AreaDatReaderTest, ReadsTheCompilersFiles) {
  const std::filesystem::path root = std::filesystem::path(VARNO_REALWORLD_DIR) / "silt-mecca-generated";
  // When the data folder is absent the test is skipped rather than failed.
  if (!std::filesystem::exists(root)) GTEST_SKIP() << "real-world data folder not present";
  for (const auto& [folder, length] : {std::pair{"small-dos-1120", 1120}, std::pair{"small-unix-1248", 1248}}) {
    SCOPED_TRACE(folder);
    AreaDatReader reader;
    ASSERT_EQ(reader.open((root / folder / "area.dat").string()), AreaDatReader::Opened::Ok);
    EXPECT_EQ(reader.recordLength(), length);
    std::vector<std::string> names;
    std::vector<std::string> tags;
    AreaDatRecord entry;
    while (reader.next(entry)) {
      EXPECT_FALSE(entry.path.empty());
      names.push_back(entry.name);
      tags.push_back(entry.tag);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"1", "NET", "MUF", "4", "6"}));
    // Records without a tag come back as empty strings and keep their place in file order.
    EXPECT_EQ(tags, (std::vector<std::string>{"", "", "MUFFIN", "FIDOTEST.ECHO", ""}));
  }

  AreaDatReader reader;
  ASSERT_EQ(reader.open((root / "fidonet-na-198-areas-dos-1120" / "area.dat").string()), AreaDatReader::Opened::Ok);
  std::vector<AreaDatRecord> entries;
  for (AreaDatRecord entry; reader.next(entry);) entries.push_back(entry);
  // All 198 records are read; the first has no tag and the last is named 198.
  ASSERT_EQ(entries.size(), 198u);
  EXPECT_EQ(entries.front().tag, "");
  EXPECT_EQ(entries[1].name, "2");
  EXPECT_EQ(entries[1].tag, "4DOS");
  EXPECT_EQ(entries.back().name, "198");
  EXPECT_EQ(entries.back().tag, "ZONE3_TECH");
}

class AreaDatReuseTest : public ::testing::Test {
 protected:
  // Each test opens a fresh store in its own folder and closes it afterwards.
  void SetUp() override { store.open(folder.path()); }
  void TearDown() override { store.close(); }

  void commitArea(const std::string& tag) {
    AreaRecord area;
    area.setTag(tag);
    area.setFlag(AreaFlags::NoMax, false);
    store.commit(std::move(area));
  }

  std::vector<std::string> names() {
    std::vector<std::string> result;
    // Names follow the order forEach visits the areas, which the expectations below take to be the
    // commit order A to F.
    store.forEach([&](AreaRecord& area) { result.push_back(area.name()); });
    return result;
  }

  TestFolder folder;
  AreaStore store;
  testing::CapturedConsole console;
};

TEST_F(AreaDatReuseTest, MatchingAreasTakeTheirNames) {
  for (const char* tag : {"A", "B", "C", "D", "E", "F"}) commitArea(tag);
  // A record length below 1120: the records in the last 1120 bytes count too.
  writeFile(folder.file("AREA.DAT"), areaDat(200, {{"10", "p", "B"},
                                                    {"11", "", "C"},      // not in use
                                                    {"12", "p", "d"},     // tags match exactly
                                                    {"13", "p", "NOSUCH"},
                                                    {"14", "p", "E"},
                                                    {"15", "p", "F"},
                                                    {"16", "p", "F"}}));  // the later record wins
  // The file is opened as area.dat, though it was written as AREA.DAT. Seven records of 200 bytes
  // make 1400 bytes. C's record has an empty path and d does not match D, so four records match:
  // B, E and F twice.
  reuseAreaDatNumbers(console, store, folder.file("area.dat"));
  // The count is of matched records, 4, though only three areas get a name, because F matched
  // twice.
  EXPECT_EQ(console.takeOut(), "<Area.Dat>        Reading " + folder.file("area.dat") + ".\n4 area numbers reused.  \n");
  EXPECT_EQ(names(), (std::vector<std::string>{"", "10", "", "", "14", "16"}));
  // F's earlier name 15 is still known to the store after 16 took its place.
  EXPECT_TRUE(store.nameExists("15"));
}

TEST_F(AreaDatReuseTest, ADamagedOrMissingFileEndsTheRun) {
  commitArea("A");
  std::string bytes = areaDat(1120, {{"1", "p", "A"}});
  // Both length bytes are zeroed, so the message reports a length of 0 against the 131 minimum.
  bytes[4] = bytes[5] = '\0';
  writeFile(folder.file("AREA.DAT"), bytes);
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {folder.file("AREA.DAT"), "\nERROR: " + folder.file("AREA.DAT") +
                                    " is damaged: its record length is 0, at least 131 is needed! \n"},
      {folder.file("NOSUCH.DAT"), "\nERROR: " + folder.file("NOSUCH.DAT") + " not opened! \n"},
  };
  for (const auto& c : cases) {
    // Each case must throw status 1 on standard output, with the message starting on a new line.
    try {
      reuseAreaDatNumbers(console, store, c.file);
      ADD_FAILURE() << "no RunError for " << c.file;
    } catch (const RunError& error) {
      EXPECT_EQ(error.status(), 1);
      EXPECT_EQ(error.stream(), MessageStream::Out);
      EXPECT_EQ(error.message(), c.message);
    }
  }
  // After both failures the one area is still unnamed.
  EXPECT_EQ(names(), std::vector<std::string>{""});
}

}  // namespace
}  // namespace varno
