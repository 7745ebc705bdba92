/*
 * Keeps a string-to-int index in a SQLite database file made for one run. create opens a fresh
 * file, registers it for clean-up, and then prepare runs the setup script and compiles the insert
 * and lookup statements that every later call reuses. insertIfAbsent and find bind the key, step
 * once and reset, and fail keeps the first failure in error_. remove closes the handle and deletes
 * the file; the destructor finalizes and closes whatever is still open.
 */
#include "platform/disk_index.h"

#include <sqlite3.h>

#include "platform/interrupt_cleanup.h"
#include "platform/scratch_file.h"

namespace varno {

namespace {

// Nothing here needs to survive a crash: these are scratch files of one run, so
// the journal and syncing are off and everything runs in one open transaction.
constexpr const char* kSetup =
    "PRAGMA journal_mode=OFF;"
    "PRAGMA synchronous=OFF;"
    "PRAGMA locking_mode=EXCLUSIVE;"
    "PRAGMA temp_store=FILE;"
    "CREATE TABLE idx (key TEXT PRIMARY KEY, rec INTEGER) WITHOUT ROWID;"
    "BEGIN;";

}  // namespace

std::unique_ptr<DiskIndex> DiskIndex::create(const std::string& path, std::string& error) {
  std::unique_ptr<DiskIndex> index(new DiskIndex());
  index->path_ = path;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW |
                    SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &index->db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, so its message is used when
    // there is one; the handle is closed when `index` is destroyed on return.
    error = index->db_ ? sqlite3_errmsg(index->db_) : "cannot open";
    return nullptr;
  }
  index->cleanupSlot_ = registerTemporaryFile(path);
  if (!index->prepare(error)) return nullptr;
  return index;
}

bool DiskIndex::prepare(std::string& error) {
  char* message = nullptr;
  // kSetup ends with BEGIN, so one transaction stays open for the index's whole life and every
  // insert goes into it; the message from sqlite3_exec must be freed with sqlite3_free.
  if (sqlite3_exec(db_, kSetup, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : "cannot set up";
    sqlite3_free(message);
    return false;
  }
  // DO NOTHING turns a duplicate key into a successful step that changes no row, which is what
  // insertIfAbsent tells apart through sqlite3_changes.
  if (sqlite3_prepare_v3(db_, "INSERT INTO idx(key, rec) VALUES(?1, ?2) ON CONFLICT(key) DO NOTHING", -1,
                         SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, "SELECT rec FROM idx WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &lookup_,
                         nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

DiskIndex::~DiskIndex() {
  sqlite3_finalize(insert_);
  sqlite3_finalize(lookup_);
  if (db_) sqlite3_close(db_);
  releaseTemporaryFile(cleanupSlot_);
}

void DiskIndex::fail(const char* what) {
  if (error_.empty()) error_ = std::string(what) + ": " + sqlite3_errmsg(db_);
}

bool DiskIndex::insertIfAbsent(std::string_view key, std::int32_t value) {
  // SQLITE_STATIC means SQLite does not copy the key's bytes, so they must stay valid until the
  // step; each call binds again before stepping.
  sqlite3_bind_text(insert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(insert_, 2, value);
  const int status = sqlite3_step(insert_);
  // Reset before the status is checked, so the statement is ready for the next call even after a
  // failure.
  sqlite3_reset(insert_);
  if (status != SQLITE_DONE) {
    fail("cannot write");
    return false;
  }
  // For example, a new key changes 1 row and gives true, while a present key changes 0 and gives
  // false.
  return sqlite3_changes(db_) > 0;
}

std::optional<std::int32_t> DiskIndex::find(std::string_view key) {
  sqlite3_bind_text(lookup_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<std::int32_t> value;
  const int status = sqlite3_step(lookup_);
  // The key is the primary key, so there is at most one row and a single step is enough.
  if (status == SQLITE_ROW) {
    value = sqlite3_column_int(lookup_, 0);
  } else if (status != SQLITE_DONE) {
    fail("cannot read");
  }
  sqlite3_reset(lookup_);
  return value;
}

void DiskIndex::remove() {
  // Statements are finalized before the close, because sqlite3_close refuses with SQLITE_BUSY
  // while any remain; nulling them leaves the destructor's finalize calls on null, which do
  // nothing.
  sqlite3_finalize(insert_);
  sqlite3_finalize(lookup_);
  insert_ = lookup_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  removeIfPresent(path_);
  releaseTemporaryFile(cleanupSlot_);
  cleanupSlot_ = -1;
}

}  // namespace varno
