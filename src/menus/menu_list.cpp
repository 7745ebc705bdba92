#include "menus/menu_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/byte_codec.h"

namespace varno {

namespace {

// Items wait in memory up to this much, then go to the file as a sorted run.
constexpr std::size_t kRunBytes = 256 * 1024;
constexpr std::size_t kMergeChunk = 8 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kItemHeader = 10;  // u32 size, i16 level, u32 keys

const unsigned char* raw(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

}  // namespace

bool compareMenuNames(std::string_view a, std::string_view b, bool numerical) {
  if (numerical && a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

PrivLevel itemLevel(std::string_view bytes) { return static_cast<PrivLevel>(loadU16(raw(bytes) + 4)); }

KeySet itemKeys(std::string_view bytes) { return loadU32(raw(bytes) + 6); }

std::string_view itemName(std::string_view bytes) {
  const std::uint32_t size = loadU32(raw(bytes) + kItemHeader);
  return bytes.substr(kItemHeader + 4, size);
}

void decodeItem(std::string_view bytes, MenuItem& item) {
  item.level = itemLevel(bytes);
  item.keys = itemKeys(bytes);
  std::size_t at = kItemHeader;
  for (std::string& value : item.values) {
    const std::uint32_t size = loadU32(raw(bytes) + at);
    value.assign(bytes.substr(at + 4, size));
    at += 4 + size;
  }
}

MenuList::MenuList(const std::string& folder, bool numerical) : numerical_(numerical) {
  if (!file_.createUnnamed(folder)) error_ = std::strerror(errno);
}

void MenuList::add(const AreaRecord& area) {
  starts_.push_back(static_cast<std::uint32_t>(buffer_.size()));
  const auto values = tokenValuesOf(area);
  std::size_t size = kItemHeader;
  for (const std::string& value : values) size += 4 + value.size();
  ByteWriter writer = ByteWriter::appending(buffer_, size);
  writer.u32(static_cast<std::uint32_t>(size));
  writer.i16(area.privLevel());
  writer.u32(area.keys());
  for (const std::string& value : values) {
    writer.u32(static_cast<std::uint32_t>(value.size()));
    writer.raw(value);
  }
  if (buffer_.size() >= kRunBytes) writeRun();
}

void MenuList::append(std::string_view bytes) {
  if (error_.empty() && !file_.writeAt(fileEnd_, bytes.data(), bytes.size())) error_ = std::strerror(errno);
  fileEnd_ += bytes.size();
}

// The items in memory, in menu order (store order among equal names), as a run.
void MenuList::writeRun() {
  if (starts_.empty()) return;
  const auto itemAt = [this](std::uint32_t start) {
    return std::string_view(buffer_).substr(start, loadU32(raw(buffer_) + start));
  };
  std::stable_sort(starts_.begin(), starts_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return compareMenuNames(itemName(itemAt(a)), itemName(itemAt(b)), numerical_);
  });
  std::string sorted;
  sorted.reserve(buffer_.size());
  for (const std::uint32_t start : starts_) sorted += itemAt(start);
  runs_.push_back({fileEnd_, sorted.size()});
  append(sorted);
  buffer_.clear();
  starts_.clear();
}

// Merges the runs into one; among equal names the earlier run (earlier areas) first.
void MenuList::sort() {
  writeRun();
  if (runs_.size() <= 1) {
    if (!runs_.empty()) sorted_ = runs_.front();
    return;
  }
  std::vector<Reader> readers;
  std::vector<std::string_view> heads(runs_.size());
  std::vector<bool> live(runs_.size());
  for (const Run& run : runs_) readers.emplace_back(*this, run, kMergeChunk);
  for (std::size_t i = 0; i < readers.size(); ++i) live[i] = readers[i].nextBytes(heads[i]);
  const std::uint64_t start = fileEnd_;
  std::string out;
  for (;;) {
    std::size_t first = readers.size();
    for (std::size_t i = 0; i < readers.size(); ++i) {
      if (live[i] && (first == readers.size() ||
                      compareMenuNames(itemName(heads[i]), itemName(heads[first]), numerical_))) {
        first = i;
      }
    }
    if (first == readers.size()) break;
    out += heads[first];
    if (out.size() >= kMergeChunk) {
      append(out);
      out.clear();
    }
    live[first] = readers[first].nextBytes(heads[first]);
  }
  append(out);
  sorted_ = {start, fileEnd_ - start};
  runs_.clear();
}

MenuList::Reader MenuList::read() const { return Reader(*this, sorted_, kReadChunk); }

MenuList::Reader::Reader(const MenuList& list, Run run, std::size_t chunkSize)
    : list_(list), position_(run.offset), end_(run.offset + run.size), chunkSize_(chunkSize) {}

bool MenuList::Reader::nextBytes(std::string_view& bytes) {
  for (;;) {
    const std::size_t left = chunk_.size() - at_;
    if (left >= 4) {
      const std::uint32_t size = loadU32(raw(chunk_) + at_);
      if (size >= kItemHeader && left >= size) {
        bytes = std::string_view(chunk_).substr(at_, size);
        at_ += size;
        return true;
      }
      if (size < kItemHeader) return false;  // not an item: the file is damaged
    }
    if (position_ >= end_) return false;
    // Keep the part of an item already read and read on, enough for the whole.
    chunk_.erase(0, at_);
    at_ = 0;
    const std::size_t want = std::max<std::size_t>(chunkSize_, chunk_.size() >= 4 ? loadU32(raw(chunk_)) : 0);
    const std::size_t kept = chunk_.size();
    const auto more = static_cast<std::size_t>(std::min<std::uint64_t>(want, end_ - position_));
    chunk_.resize(kept + more);
    if (list_.file_.readAt(position_, chunk_.data() + kept, more) != static_cast<std::int64_t>(more)) {
      if (list_.error_.empty()) list_.error_ = "cannot read";
      return false;
    }
    position_ += more;
  }
}

}  // namespace varno
