// A text or binary output written through our own buffer, with every failure kept
// as a reason the caller can report.
//
// Replace: the content goes to a locked temporary file beside the target and
// replaces it only when complete, so the target always holds either its whole old
// content or the whole new one.
// Append: the content goes to the end of the file (created when missing), in
// whole lines; if anything fails, or the run is cut short, the file is put back
// as it was.
//
// A dry run writes the content to an unnamed file in the scratch folder and
// leaves the target and its folder untouched. Either way the new content can be
// compared with the old one before it takes effect.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/background_writes.h"
#include "platform/output_change.h"

namespace varno {

struct OutputPreview {
  bool dryRun = false;          // nothing outside the scratch folder is touched
  bool compare = false;         // finish() compares the new content with the old
  bool diff = false;            // and makes the unified diff as well
  std::string scratchFolder = ".";
};

// How the lines of a file end: CR LF (DOS, the default) or LF alone (Unix).
enum class LineEnd { Crlf, Lf };

class OutputFile {
 public:
  enum class Mode { Replace, Append };

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // unfinished: the target is left (or put back) as it was

  bool open(const std::string& path, Mode mode, LineEnd lineEnd = LineEnd::Crlf, const OutputPreview& preview = {});
  void write(std::string_view text) {
    // Most writes fit in the buffer: a copy and nothing else.
    if (text.size() < room_) {
      std::memcpy(buffer_.data() + used_, text.data(), text.size());
      used_ += text.size();
      room_ -= text.size();
      size_ += text.size();
      return;
    }
    writeSlow(text);
  }
  void writeLine(std::string_view text) {  // the text and the line end
    write(text);
    write(lineEnd_);
  }

  // Writes out what is buffered and closes; in Replace mode moves the new content
  // into place (not in a dry run). False when anything failed since open(); see
  // error().
  bool finish();

  // After a finish() that compared: how the file changes.
  const std::optional<OutputChange>& change() const { return change_; }
  const std::string& target() const { return target_; }

  bool ok() const { return error_.empty(); }
  // Bytes given to write() since open().
  std::uint64_t size() const { return size_; }
  const std::string& error() const { return error_; }

 private:
  bool openFile(const std::string& path, Mode mode, LineEnd lineEnd, const OutputPreview& preview);
  void writeSlow(std::string_view text);
  void flushBuffer(bool wholeLinesOnly);
  void fail(const std::string& what);
  void discard();
  void closeAndRelease();
  bool checkWritable();
  void compareWithOld();
  std::optional<std::string> readContent(int fd, off_t from, off_t to);

  OutputPreview preview_;
  std::optional<OutputChange> change_;

  int fd_ = -1;
  Mode mode_ = Mode::Replace;
  std::string_view lineEnd_ = "\r\n";
  std::string target_;
  std::string temporary_;   // Replace: the new content until it takes the target's name
  off_t appendedFrom_ = 0;  // Append: the length to put back on failure
  bool created_ = false;    // Append: the file did not exist before
  int temporarySlot_ = -1;
  int appendSlot_ = -1;
  std::string buffer_;     // its first used_ bytes wait to be written
  std::size_t used_ = 0;
  std::size_t room_ = 0;   // what fits before the buffer is written out; 0 when closed or failed
  std::string error_;
  std::uint64_t size_ = 0;
  std::uint64_t writebackFrom_ = 0;  // Replace: the first byte not yet sent on to the disk
  std::optional<WriteLane> lane_;    // Replace: the background writes of the content
};

}  // namespace varno
