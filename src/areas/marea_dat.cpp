#include "areas/marea_dat.h"

#include "platform/byte_codec.h"
#include "platform/dos_path.h"

namespace varno {

namespace {

// The fields of an entry's header the program reads: its own length, the number
// of 8-byte override entries after it, the length of the string heap after
// those, and the heap offsets of the area's name, path and echo tag.
constexpr std::size_t kHeaderLengthAt = 0;
constexpr std::size_t kOverridesAt = 2;
constexpr std::size_t kHeapLengthAt = 4;
constexpr std::size_t kNameAt = 8;
constexpr std::size_t kPathAt = 12;
constexpr std::size_t kTagAt = 14;
constexpr std::size_t kMinHeader = 18;  // up to the last offset, the description's
constexpr std::size_t kOverrideSize = 8;

std::FILE* openAsDos(const std::string& fileName) {
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  return file ? file : std::fopen(resolveDosPath(fileName).c_str(), "rb");
}

bool startsWithId(std::FILE* file) {
  unsigned char id[4];
  return std::fread(id, 1, sizeof id, file) == sizeof id && loadU32(id) == kMareaDatId;
}

}  // namespace

bool isMareaDat(const std::string& fileName) {
  std::FILE* file = openAsDos(fileName);
  if (file == nullptr) return false;
  const bool marea = startsWithId(file);
  std::fclose(file);
  return marea;
}

bool MareaDatReader::open(const std::string& fileName) {
  file_.reset(openAsDos(fileName));
  entriesRead_ = 0;
  damage_.clear();
  failed_ = false;
  return file_ && startsWithId(file_.get());
}

// Appends `size` bytes of the file to the entry; false at the end or on an error.
bool MareaDatReader::read(std::size_t size) {
  const std::size_t had = entry_.size();
  entry_.resize(had + size);
  const std::size_t got = std::fread(entry_.data() + had, 1, size, file_.get());
  if (got < size && std::ferror(file_.get())) failed_ = true;
  entry_.resize(had + got);
  return got == size;
}

bool MareaDatReader::damaged(const std::string& what) {
  if (!failed_) damage_ = what + " in area " + std::to_string(entriesRead_ + 1);
  return false;
}

bool MareaDatReader::next(AreaDatRecord& record) {
  if (!file_ || !damage_.empty() || failed_) return false;
  entry_.clear();
  if (!read(kMinHeader)) return entry_.empty() ? false : damaged("the file ends inside an entry");
  const auto* raw = reinterpret_cast<const unsigned char*>(entry_.data());
  const std::size_t headerLength = loadU16(raw + kHeaderLengthAt);
  const std::size_t heapStart = headerLength + kOverrideSize * loadU16(raw + kOverridesAt);
  const std::size_t heapLength = loadU16(raw + kHeapLengthAt);
  if (headerLength < kMinHeader) return damaged("a header of " + std::to_string(headerLength) + " bytes");
  if (!read(heapStart + heapLength - kMinHeader)) return damaged("the file ends inside an entry");
  const std::string_view heap = std::string_view(entry_).substr(heapStart, heapLength);
  raw = reinterpret_cast<const unsigned char*>(entry_.data());
  // A text runs from its offset to its NUL, both inside the heap.
  const auto text = [&](std::size_t at, std::string& into) {
    const std::size_t offset = loadU16(raw + at);
    const std::size_t end = offset < heap.size() ? heap.find('\0', offset) : std::string_view::npos;
    if (end == std::string_view::npos) return false;
    into.assign(heap.substr(offset, end - offset));
    return true;
  };
  if (!text(kNameAt, record.name) || !text(kPathAt, record.path) || !text(kTagAt, record.tag)) {
    return damaged("a text outside its string heap");
  }
  ++entriesRead_;
  return true;
}

}  // namespace varno
