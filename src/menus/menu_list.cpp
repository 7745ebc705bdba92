#include "menus/menu_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/byte_codec.h"

namespace varno {

namespace {

// Items wait in memory up to this much, then go to the file as a sorted run.
constexpr std::size_t kRunBytes = 256 * 1024;
constexpr std::size_t kMergeChunk = 8 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kItemHeader = 10;  // u32 size, i16 level, u32 keys
// Beyond this many classes the list is not split: a screen would merge too many.
constexpr std::size_t kMostClasses = 64;
// Each class's items wait in memory up to this much, then go to the file.
constexpr std::size_t kClassChunk = 8 * 1024;
constexpr std::size_t kSequenceSize = 4;  // before each item of a class stream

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
  for (std::string_view& value : item.values) {
    const std::uint32_t size = loadU32(raw(bytes) + at);
    value = bytes.substr(at + 4, size);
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
    runs_.clear();
    splitByClass();
    return;
  }
  std::vector<Reader> readers;
  std::vector<std::string_view> heads(runs_.size());
  std::vector<bool> live(runs_.size());
  for (const Run& run : runs_) readers.emplace_back(*this, std::vector<Run>{run}, kMergeChunk);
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
  splitByClass();
}

// One pass over the sorted list deals its items out to their classes, each item
// after its place in the list, by which screens merge the classes back.
void MenuList::splitByClass() {
  std::vector<std::string> buffers;
  const auto flush = [&](std::size_t i) {
    if (buffers[i].empty()) return;
    classes_[i].segments.push_back({fileEnd_, buffers[i].size()});
    append(buffers[i]);
    buffers[i].clear();
  };
  Reader reader = read();
  std::string_view bytes;
  for (std::uint32_t sequence = 0; reader.nextBytes(bytes); ++sequence) {
    const PrivLevel level = itemLevel(bytes);
    const KeySet keys = itemKeys(bytes);
    std::size_t i = 0;
    while (i < classes_.size() && (classes_[i].level != level || classes_[i].keys != keys)) ++i;
    if (i == classes_.size()) {
      if (classes_.size() == kMostClasses) {
        classes_.clear();
        return;
      }
      classes_.push_back({level, keys, {}});
      buffers.emplace_back();
    }
    ByteWriter::appending(buffers[i], kSequenceSize).u32(sequence);
    buffers[i] += bytes;
    if (buffers[i].size() >= kClassChunk) flush(i);
  }
  for (std::size_t i = 0; i < buffers.size(); ++i) flush(i);
}

MenuList::Reader MenuList::read() const { return Reader(*this, {sorted_}, kReadChunk); }

MenuList::ScreenReader MenuList::readFor(Wanted wanted) const { return ScreenReader(*this, std::move(wanted)); }

MenuList::ScreenReader::ScreenReader(const MenuList& list, Wanted wanted) : wanted_(std::move(wanted)) {
  if (list.classes_.empty()) {
    whole_.emplace(list.read());
    return;
  }
  for (const Class& itemClass : list.classes_) {
    if (!wanted_(itemClass.level, itemClass.keys)) continue;
    streams_.push_back({Reader(list, itemClass.segments, kClassChunk, kSequenceSize), {}});
    advance(streams_.size() - 1);
  }
}

// Puts the stream's next item among the heads.
void MenuList::ScreenReader::advance(std::size_t stream) {
  Stream& s = streams_[stream];
  if (!s.reader.nextBytes(s.head)) return;
  heads_.emplace_back(loadU32(raw(s.head)), stream);
  std::push_heap(heads_.begin(), heads_.end(), std::greater<>());
}

bool MenuList::ScreenReader::next(MenuItem& item) {
  if (whole_) return whole_->next(item, wanted_);
  // The stream of the item handed over last moves on only now: the item's
  // values lie in its buffer.
  if (handedOver_ != kNoStream) advance(handedOver_);
  handedOver_ = kNoStream;
  if (heads_.empty()) return false;
  std::pop_heap(heads_.begin(), heads_.end(), std::greater<>());
  handedOver_ = heads_.back().second;
  heads_.pop_back();
  decodeItem(streams_[handedOver_].head.substr(kSequenceSize), item);
  return true;
}

MenuList::Reader::Reader(const MenuList& list, std::vector<Run> runs, std::size_t chunkSize, std::size_t prefix)
    : list_(list), runs_(std::move(runs)), chunkSize_(chunkSize), prefix_(prefix) {}

bool MenuList::Reader::nextBytes(std::string_view& bytes) {
  for (;;) {
    const std::size_t left = chunk_.size() - at_;
    if (left >= prefix_ + 4) {
      const std::uint32_t size = loadU32(raw(chunk_) + at_ + prefix_);
      if (size >= kItemHeader && left >= prefix_ + size) {
        bytes = std::string_view(chunk_).substr(at_, prefix_ + size);
        at_ += prefix_ + size;
        return true;
      }
      if (size < kItemHeader) return false;  // not an item: the file is damaged
    }
    if (position_ >= end_) {
      // Items never straddle two runs: what is left of this one is damage.
      if (left != 0 || nextRun_ == runs_.size()) return false;
      position_ = runs_[nextRun_].offset;
      end_ = position_ + runs_[nextRun_].size;
      ++nextRun_;
      continue;
    }
    // Keep the part of an item already read and read on, enough for the whole.
    chunk_.erase(0, at_);
    at_ = 0;
    const std::size_t want = std::max<std::size_t>(
        chunkSize_, chunk_.size() >= prefix_ + 4 ? prefix_ + loadU32(raw(chunk_) + prefix_) : 0);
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
