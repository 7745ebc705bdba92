// The areas a menu may list, in menu order, with what its screens select on
// (level and keys) and what they show (the token values). Gathered in one walk
// of the store and sorted on disk, in an unnamed scratch file, a bounded buffer
// at a time. The sorted list is then split by class (level and keys), each
// class a stream of its own in menu order, so that a screen reads only the
// classes open to it and merges them; with too many classes each screen reads
// the whole list instead.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_record.h"
#include "areas/levels_and_keys.h"
#include "menus/line_expansion.h"
#include "platform/scratch_file.h"

namespace varno {

struct MenuItem {
  PrivLevel level = 0;
  KeySet keys = 0;
  TokenViews values;  // values[0] is the area's name; in the list's buffer, valid until the next read
};

// Byte order; with `numerical`, shorter names first and byte order among names
// of one length.
bool compareMenuNames(std::string_view a, std::string_view b, bool numerical);

class MenuList {
 public:
  MenuList(const std::string& folder, bool numerical);

  // Areas in store order; the list keeps that order among equal names.
  void add(const AreaRecord& area);
  // Sorts what was added and splits it by class; nothing can be added afterwards.
  void sort();

  struct Run {
    std::uint64_t offset;
    std::uint64_t size;
  };

  // Reads serialised items from stretches of the file, a chunk at a time. Each
  // item may come after a prefix of fixed size, which the bytes handed over
  // include.
  class Reader {
   public:
    Reader(const MenuList& list, std::vector<Run> runs, std::size_t chunkSize, std::size_t prefix = 0);
    // The next item, valid until the next call; false at the end.
    bool nextBytes(std::string_view& bytes);
    // The next item whose level and keys the test passes; false at the end.
    template <typename Test>
    bool next(MenuItem& item, const Test& wanted);

   private:
    const MenuList& list_;  // (a failed read ends the list early and sets the list's error)
    std::vector<Run> runs_;
    std::size_t nextRun_ = 0;
    std::uint64_t position_ = 0;
    std::uint64_t end_ = 0;
    std::size_t chunkSize_;
    std::size_t prefix_;
    std::string chunk_;
    std::size_t at_ = 0;
  };
  // The sorted list, from its start.
  Reader read() const;

  using Wanted = std::function<bool(PrivLevel, KeySet)>;
  // The items of one screen, in menu order.
  class ScreenReader {
   public:
    bool next(MenuItem& item);

   private:
    friend class MenuList;
    struct Stream {
      Reader reader;
      std::string_view head;  // sequence number, then the item
    };
    ScreenReader(const MenuList& list, Wanted wanted);
    void advance(std::size_t stream);

    Wanted wanted_;
    std::optional<Reader> whole_;  // when the list is not split
    std::vector<Stream> streams_;
    std::vector<std::pair<std::uint32_t, std::size_t>> heads_;  // a heap: smallest sequence number on top
    static constexpr std::size_t kNoStream = static_cast<std::size_t>(-1);
    std::size_t handedOver_ = kNoStream;  // the stream of the last item handed over
  };
  // The items whose level and keys `wanted` passes.
  ScreenReader readFor(Wanted wanted) const;

  // Empty while the scratch file works; its failure otherwise.
  const std::string& error() const { return error_; }

 private:
  void writeRun();
  void append(std::string_view bytes);

  ScratchFile file_;
  bool numerical_;
  mutable std::string error_;
  std::string buffer_;                 // items not yet sorted, serialised
  std::vector<std::uint32_t> starts_;  // where each of them starts
  std::vector<Run> runs_;
  std::uint64_t fileEnd_ = 0;
  Run sorted_{0, 0};
  struct Class {
    PrivLevel level;
    KeySet keys;
    std::vector<Run> segments;
  };
  std::vector<Class> classes_;  // empty: not split
  void splitByClass();
};

// An item serialised: u32 size of the whole, i16 level, u32 keys, then the six
// values, each a u32 size and the bytes.
std::string_view itemName(std::string_view bytes);
PrivLevel itemLevel(std::string_view bytes);
KeySet itemKeys(std::string_view bytes);
void decodeItem(std::string_view bytes, MenuItem& item);

template <typename Test>
bool MenuList::Reader::next(MenuItem& item, const Test& wanted) {
  std::string_view bytes;
  while (nextBytes(bytes)) {
    if (!wanted(itemLevel(bytes), itemKeys(bytes))) continue;
    decodeItem(bytes, item);
    return true;
  }
  return false;
}

}  // namespace varno
