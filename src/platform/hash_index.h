// A string-keyed index on disk that maps each key to the first value inserted
// for it. Keys of any length, the empty key included, are kept whole and
// compared exactly; an entry never changes and is never removed.
//
// Inserts gather in memory and go to the file as sorted runs, ordered by a
// 64-bit hash of the key; runs are merged into one as they pile up. Memory holds
// a Bloom filter over all keys, which answers for most absent keys without a
// read, and for each run a filter of its own and the first hash of each of its
// blocks of about 1 KB, so that a lookup mostly reads one block of the one run
// that has the key.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scratch_file.h"

namespace varno {

// The 64-bit hash the index orders its keys by; others may sort by it too.
std::uint64_t hashKey(std::string_view key);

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
  // Enters a key the caller has just found absent (with nothing entered since).
  void insertAbsent(std::string_view key, std::int32_t value) { insertAbsent(key, value, hashKey(key)); }
  std::optional<std::int32_t> find(std::string_view key) { return find(key, hashKey(key)); }
  // The same with the key's hashKey() given, for a caller that looks a key up
  // and then enters it.
  void insertAbsent(std::string_view key, std::int32_t value, std::uint64_t hash);
  std::optional<std::int32_t> find(std::string_view key, std::uint64_t hash);

  // Empty while everything has worked; the first failure's reason otherwise.
  const std::string& error() const { return error_; }
  // Closes and deletes the file.
  void remove();

 private:
  struct Block {
    std::uint64_t firstHash;
    std::uint64_t offset;
    std::uint32_t size;
  };
  struct Run {
    std::uint64_t entries = 0;
    std::vector<Block> blocks;
    std::vector<std::uint64_t> bloom;  // over the run's keys
  };
  // An entry waiting in memory; its key is kept in pendingKeys_.
  struct Pending {
    std::uint64_t hash;
    std::int32_t value;
    std::uint32_t keyAt;
    std::uint32_t keySize;
  };
  class RunWriter;
  class RunReader;

  HashIndex() = default;
  std::string_view pendingKey(const Pending& pending) const;
  const Pending* findPending(std::uint64_t hash, std::string_view key) const;
  std::optional<std::int32_t> findInRuns(std::uint64_t hash, std::string_view key);
  std::optional<std::int32_t> findInBlock(std::string_view block, std::uint64_t hash, std::string_view key) const;
  bool readBlocks(const Run& run, std::size_t first, std::size_t last);
  bool mayContain(std::uint64_t hash) const;
  void flushPending();
  void mergeRuns();
  void fail(const char* what);

  ScratchFile file_;
  std::string error_;
  std::uint64_t fileEnd_ = 0;
  std::vector<Run> runs_;  // oldest first
  std::vector<std::uint64_t> bloom_;  // over every key, for bloomCapacity_ keys
  std::uint64_t bloomCapacity_ = 0;
  std::uint64_t entries_ = 0;
  void growBloom();
  std::vector<Pending> pending_;
  std::string pendingKeys_;
  std::vector<std::uint32_t> pendingSlots_;  // open addressing over pending_: index + 1, 0 when free
  std::string blockBytes_;
};

}  // namespace varno
