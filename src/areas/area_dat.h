// Keeps the Maximus area names of an existing AREA.DAT: every area whose tag is
// listed there takes the name it had.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_store.h"
#include "platform/console.h"

namespace varno {

// The items of an AREA.DAT record the program uses; it reads nothing else.
struct AreaDatRecord {
  std::string name;  // the area's Maximus name, at offset 8
  std::string path;  // its message base, at offset 50; empty in a record not in use
  std::string tag;   // its echo tag, at offset 130
};

// Offset 4 of the first record holds the length of every record. A record must
// at least reach the first byte of its tag.
constexpr std::size_t kAreaDatLengthOffset = 4;
constexpr std::size_t kAreaDatTagOffset = 130;
constexpr std::int32_t kAreaDatMinRecordLength = kAreaDatTagOffset + 1;

// The fields of one whole record; a text without its NUL ends with the record.
AreaDatRecord decodeAreaDatRecord(std::string_view record);

// Reads AREA.DAT one complete record at a time. The Maximus compilers write
// records of 1120 bytes (DOS, OS/2) or 1248 bytes (Unix); whatever the length,
// each record is read whole, so the last ones count as much as the first.
class AreaDatReader {
 public:
  enum class Opened { Ok, NotOpened, BadRecordLength, ReadError };

  // The name as written, else as resolveDosPath finds it. The record length is
  // checked here: a damaged one would put every record in the wrong place.
  Opened open(const std::string& fileName);

  // The next complete record; false at the end of the file (a shorter rest is
  // not a record) or on a read error (see failed()).
  bool next(AreaDatRecord& record);

  // As read from the file: 0 when the file is too short to hold it.
  std::int32_t recordLength() const { return recordLength_; }
  bool failed() const { return failed_; }

 private:
  // Reads `size` bytes into the buffer at `offset`; false at the end or on an error.
  bool readInto(std::size_t offset, std::size_t size);

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::vector<char> buffer_;
  std::size_t headRead_ = 0;  // bytes of the first record open() has read
  std::int32_t recordLength_ = 0;
  bool failed_ = false;
};

void reuseAreaDatNumbers(Console& console, AreaStore& store, const std::string& fileName);

}  // namespace varno
