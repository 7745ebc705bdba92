// A string-keyed index on disk: a B-tree that maps each key to the first value
// inserted for it. Keys of any length, the empty key included, are kept whole.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace varno {

class DiskIndex {
 public:
  // Creates a new, empty index file. Anything that already has the name, a
  // symbolic link included, makes it fail: null with `error` filled.
  static std::unique_ptr<DiskIndex> create(const std::string& path, std::string& error);
  ~DiskIndex();
  DiskIndex(const DiskIndex&) = delete;
  DiskIndex& operator=(const DiskIndex&) = delete;

  // Enters the key unless it is present; true when it was entered. A present key
  // keeps its old value.
  bool insertIfAbsent(std::string_view key, std::int32_t value);
  std::optional<std::int32_t> find(std::string_view key);

  // Empty while everything has worked; the first failure's reason otherwise.
  const std::string& error() const { return error_; }

  // Closes and deletes the file.
  void remove();

 private:
  DiskIndex() = default;
  bool prepare(std::string& error);
  void fail(const char* what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* lookup_ = nullptr;
  std::string path_;
  std::string error_;
  int cleanupSlot_ = -1;  // deleted by an interrupted run's clean-up
};

}  // namespace varno
