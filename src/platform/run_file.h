// Sorting more records than memory holds: runs of records on an unnamed scratch
// file, each sorted as it is written, read back merged. A record begins with
// its key, a u64 and a u32 compared in that order, and may carry any bytes
// after it; records of equal keys come back in the order they were added.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_codec.h"
#include "platform/scratch_file.h"

namespace varno {

class RunFile {
 public:
  static constexpr std::size_t kKeySize = 12;

  explicit RunFile(const std::string& folder);

  // A record with its key at the end of a batch, and room for `payloadSize`
  // bytes after the key, where the writer is placed.
  static ByteWriter addRecord(std::string& batch, std::uint64_t key1, std::uint32_t key2, std::size_t payloadSize);
  // Sorts a batch of records by key and writes it as one run; the batch is
  // emptied.
  void addRun(std::string& batch);
  std::size_t runCount() const { return runs_.size(); }

  // The records of every run, by key (an earlier run first among equal keys),
  // each valid until the next call; the runs share `bufferBytes` of buffers.
  class Merger {
   public:
    Merger(RunFile& file, std::size_t bufferBytes);
    bool next(std::string_view& record);

   private:
    struct Reader {
      std::uint64_t position;
      std::uint64_t end;
      std::string chunk;
      std::size_t at = 0;
    };
    // A run's next record and its key, read once.
    struct Head {
      std::string_view record;
      std::uint64_t key1 = 0;
      std::uint32_t key2 = 0;
    };
    bool readNext(std::size_t run, std::string_view& record);
    void push(std::size_t run);
    bool later(std::size_t a, std::size_t b) const;

    RunFile& file_;
    std::size_t chunkSize_;
    std::vector<Reader> readers_;
    std::vector<Head> heads_;
    std::vector<std::size_t> heap_;  // runs with a head, the smallest key on top
    std::size_t handedOver_;         // the run of the record handed over last
  };

  // Empty while the scratch file works; its failure otherwise.
  const std::string& error() const { return error_; }

 private:
  struct Run {
    std::uint64_t offset;
    std::uint64_t size;
  };
  void fail(const char* what);

  ScratchFile file_;
  std::string error_;
  std::vector<Run> runs_;
  std::uint64_t fileEnd_ = 0;
  std::string sorted_;
};

// The key of a record.
inline std::uint64_t recordKey1(std::string_view record) {
  const auto* raw = reinterpret_cast<const unsigned char*>(record.data());
  return loadU32(raw) | (std::uint64_t{loadU32(raw + 4)} << 32);
}
inline std::uint32_t recordKey2(std::string_view record) {
  return loadU32(reinterpret_cast<const unsigned char*>(record.data()) + 8);
}

}  // namespace varno
