// A string-keyed index on disk that maps each key to the first value inserted
// for it. Keys of any length, the empty key included, are kept whole and
// compared exactly; an entry never changes and is never removed.
//
// Pages of 4 KB are addressed by an extendible-hashing directory on 64-bit key
// hashes; keys up to a few hundred bytes are kept in their entry, longer ones in
// pages of their own. Memory holds the directory, a bounded buffer of recent
// inserts, and a Bloom filter that answers most questions about absent keys
// without reading the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/scratch_file.h"

namespace varno {

class HashIndex {
 public:
  // Creates a new, empty index file; anything that already has the name, a
  // symbolic link included, makes it fail: null with `error` filled.
  static std::unique_ptr<HashIndex> create(const std::string& path, std::string& error);
  HashIndex(const HashIndex&) = delete;
  HashIndex& operator=(const HashIndex&) = delete;

  // Enters the key unless it is present; true when it was entered. A present key
  // keeps its old value.
  bool insertIfAbsent(std::string_view key, std::int32_t value);
  std::optional<std::int32_t> find(std::string_view key);
  // find() for many keys at once, each page read once for all its keys.
  void findEach(std::span<const std::string_view> keys, std::vector<std::optional<std::int32_t>>& values);

  // Empty while everything has worked; the first failure's reason otherwise.
  const std::string& error() const { return error_; }
  // Closes and deletes the file.
  void remove();

 private:
  struct Entry {
    std::uint64_t hash = 0;
    std::int32_t value = 0;
    std::uint32_t keySize = 0;
    std::string key;             // kept in the entry, or read from its pages
    std::uint32_t keyPage = 0;   // first page of a long key; 0: kept in the entry
  };
  struct Page {
    std::uint16_t localDepth = 0;
    std::vector<Entry> entries;
  };

  // An insert not yet on disk; its key is kept in pendingKeys_.
  struct Pending {
    std::uint64_t hash;
    std::int32_t value;
    std::uint32_t keyAt;
    std::uint32_t keySize;
  };

  HashIndex() = default;
  std::uint32_t pageOf(std::uint64_t hash) const;
  bool readRawPage(std::uint32_t pageNo);
  bool readPage(std::uint32_t pageNo, Page& page);
  bool writePage(std::uint32_t pageNo, Page& page);
  bool storeLongKey(std::string_view key, std::uint32_t& keyPage);
  bool keyMatches(const Entry& entry, std::string_view key);
  std::string_view pendingKey(const Pending& pending) const;
  const Pending* findPending(std::uint64_t hash, std::string_view key) const;
  std::optional<std::int32_t> findOnDisk(std::uint64_t hash, std::string_view key);
  std::optional<std::int32_t> findInReadPage(std::uint64_t hash, std::string_view key);
  void flushPending();
  void appendOrPlace(std::uint32_t pageNo, const std::vector<std::uint32_t>& added);
  void place(std::uint32_t pageNo, Page page);
  bool mayContain(std::uint64_t hash) const;
  void growBloom();
  void addToBloom(std::uint64_t hash);
  void fail(const char* what);

  ScratchFile file_;
  std::string error_;
  std::uint32_t globalDepth_ = 0;
  std::vector<std::uint32_t> directory_{0};  // directory slot -> page number
  std::uint32_t pageCount_ = 1;
  std::vector<Pending> pending_;          // oldest first
  std::string pendingKeys_;
  std::vector<std::uint32_t> pendingSlots_;  // open addressing over pending_: index + 1, 0 when free
  std::vector<Entry> overflow_;           // entries whose page cannot split any further
  std::unordered_set<std::uint64_t> overflowHashes_;
  std::vector<std::uint64_t> bloom_;
  std::uint64_t entryCount_ = 0;
  std::uint64_t bloomCapacity_ = 0;
  std::string pageBytes_;
};

}  // namespace varno
