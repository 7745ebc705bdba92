/*
 * Gives each stored area whose tag an existing AREA.DAT lists the name it had there, reading the
 * MAREA.DAT form through MareaDatReader when isMareaDat says so. AreaDatReader::open reads the
 * head of the first record up to the record length and keeps those bytes. next() then reads the
 * rest of each record whole and decodes its name, path and tag. takeNames walks the records under
 * a progress meter, finds each in-use record's area by tag and releases it renamed. A file not
 * opened, a bad record length, damage or a read error ends the run by throwing RunError.
 */
#include "areas/area_dat.h"

#include <functional>
#include <utility>

#include "areas/marea_dat.h"
#include "platform/byte_codec.h"
#include "platform/dos_path.h"
#include "platform/free_memory.h"
#include "platform/run_error.h"

namespace varno {

namespace {

constexpr std::size_t kNameOffset = 8;
constexpr std::size_t kPathOffset = 50;

// The text from the offset up to the first NUL or the record's end; an offset past the end gives
// an empty text. For example, "abc\0" at offset 1 gives "bc".
std::string textAt(std::string_view record, std::size_t offset) {
  if (offset >= record.size()) return {};
  const std::string_view rest = record.substr(offset);
  return std::string(rest.substr(0, rest.find('\0')));
}

// AREA.DAT failures end the run: its numbers are what the sysop's users know,
// and numbering without them would give their areas new ones.
[[noreturn]] void endWith(const std::string& message) {
  throw RunError(1, "\nERROR: " + message + "! \n", MessageStream::Out);
}

}  // namespace

AreaDatRecord decodeAreaDatRecord(std::string_view record) {
  return {textAt(record, kNameOffset), textAt(record, kPathOffset), textAt(record, kAreaDatTagOffset)};
}

bool AreaDatReader::readInto(std::size_t offset, std::size_t size) {
  // A short count alone means end of file; only ferror marks it as a failure, so next() can tell
  // the two apart.
  const std::size_t got = std::fread(buffer_.data() + offset, 1, size, file_.get());
  if (got < size && std::ferror(file_.get())) failed_ = true;
  return got == size;
}

AreaDatReader::Opened AreaDatReader::open(const std::string& fileName) {
  file_.reset(std::fopen(fileName.c_str(), "rb"));
  if (!file_) file_.reset(std::fopen(resolveDosPath(fileName).c_str(), "rb"));
  if (!file_) return Opened::NotOpened;
  recordLength_ = 0;
  failed_ = false;
  // Six bytes: through the two-byte length at offset 4.
  headRead_ = kAreaDatLengthOffset + 2;
  buffer_.assign(headRead_, '\0');
  if (!readInto(0, headRead_)) {
    // Too short to hold even the record length: a file without records.
    headRead_ = 0;
    return failed_ ? Opened::ReadError : Opened::Ok;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
  // Taken as signed, so a stored value of 0x8000 or more turns negative and fails the minimum like
  // a small one: 1120 passes, 100 is below 131 and gives BadRecordLength.
  recordLength_ = static_cast<std::int16_t>(loadU16(bytes + kAreaDatLengthOffset));
  return recordLength_ < kAreaDatMinRecordLength ? Opened::BadRecordLength : Opened::Ok;
}

bool AreaDatReader::next(AreaDatRecord& record) {
  if (!file_ || recordLength_ < kAreaDatMinRecordLength) return false;
  const auto length = static_cast<std::size_t>(recordLength_);
  // The head of the first record was read by open().
  const std::size_t have = std::exchange(headRead_, 0);
  buffer_.resize(length);
  // A rest shorter than one record makes this false and ends the walk without decoding it.
  if (!readInto(have, length - have)) return false;
  record = decodeAreaDatRecord(std::string_view(buffer_.data(), length));
  return true;
}

namespace {

// Gives every area whose tag the file lists the name it had there (a record
// without a path is not in use). `next` gives the file's records in order.
std::int32_t takeNames(Console& console, AreaStore& store, const std::function<bool(AreaDatRecord&)>& next) {
  std::int32_t recordsRead = 0;
  std::int32_t numbersReused = 0;
  AreaDatRecord entry;
  while (next(entry)) {
    // The meter is ticked on every fifth record, with the last argument true on every tenth.
    if (recordsRead % 5 == 0) {
      console.meter().tick("  Memory ", freeMemoryK(), "K  Numbers ", numbersReused, recordsRead % 10 == 0);
    }
    if (!entry.path.empty()) {
      // The working copy found by tag is renamed and handed back through release; a tag the store
      // does not hold is passed over.
      if (std::optional<AreaRecord> area = store.findByTag(entry.tag)) {
        ++numbersReused;
        // The name can be moved out, since the next call to next overwrites the whole entry.
        area->setName(std::move(entry.name));
        store.release(std::move(*area));
      }
    }
    ++recordsRead;
  }
  console.meter().finish();
  return numbersReused;
}

void reportReused(Console& console, std::int32_t numbersReused) {
  console.out(numbersReused);
  console.outLine(" area numbers reused.  ");
}

}  // namespace

void reuseAreaDatNumbers(Console& console, AreaStore& store, const std::string& fileName) {
  if (isMareaDat(fileName)) {
    MareaDatReader reader;
    if (!reader.open(fileName)) endWith(fileName + " not opened");
    console.outLine("<Area.Dat>        Reading " + fileName + ".");
    const std::int32_t reused = takeNames(console, store, [&](AreaDatRecord& entry) { return reader.next(entry); });
    // Damage and read failure are checked only after every record has been taken.
    if (!reader.damage().empty()) endWith(fileName + " is damaged: " + reader.damage());
    if (reader.failed()) endWith(fileName + " could not be read to its end");
    reportReused(console, reused);
    return;
  }
  AreaDatReader reader;
  const AreaDatReader::Opened opened = reader.open(fileName);
  if (opened == AreaDatReader::Opened::NotOpened) endWith(fileName + " not opened");
  console.outLine("<Area.Dat>        Reading " + fileName + ".");
  // The reading line is printed first, so the error follows it on the console.
  if (opened == AreaDatReader::Opened::BadRecordLength) {
    endWith(fileName + " is damaged: its record length is " + std::to_string(reader.recordLength()) +
            ", at least " + std::to_string(kAreaDatMinRecordLength) + " is needed");
  }
  const std::int32_t reused = takeNames(console, store, [&](AreaDatRecord& entry) {
    // After a ReadError no record is taken, and the check below ends the run. A file too short for
    // a length opens Ok with length 0, so next() returns false at once and 0 numbers are reported.
    return opened == AreaDatReader::Opened::Ok && reader.next(entry);
  });
  if (opened == AreaDatReader::Opened::ReadError || reader.failed()) {
    endWith(fileName + " could not be read to its end");
  }
  reportReused(console, reused);
}

}  // namespace varno
