// A text or binary output written through our own buffer, with every failure kept
// as a reason the caller can report. In Replace mode the content goes to a
// temporary file beside the target and replaces it only when complete, so the
// target always holds either its whole old content or the whole new one.
#pragma once

#include <string>
#include <string_view>

namespace varno {

class OutputFile {
 public:
  enum class Mode {
    Replace,  // temporary file beside the target, moved into place by finish()
    Append,   // created when missing, written at its end
  };

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an unfinished Replace leaves the target untouched

  bool open(const std::string& path, Mode mode);
  void write(std::string_view text);
  void writeLine(std::string_view text);  // the text and a DOS line end (CR LF)

  // Writes out what is buffered and closes; in Replace mode moves the new content
  // into place. False when anything failed since open(); see error().
  bool finish();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  void flushBuffer();
  void fail(const std::string& what);
  void discard();

  int fd_ = -1;
  Mode mode_ = Mode::Replace;
  std::string target_;
  std::string temporary_;
  std::string buffer_;
  std::string error_;
};

}  // namespace varno
