// Reads a text file line by line, DOS or Unix line ends alike. A line ends at a
// line feed; a carriage return right before it belongs to the line end. A last
// line without a line end is a line; nothing after the last line end is not.
// Lines have no length limit and every byte (NUL and 128-255 included) is kept.
#pragma once

#include <string>
#include <string_view>

namespace varno {

class LineReader {
 public:
  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader();

  // Opens the file; false (with errno set) when it cannot be read.
  bool open(const std::string& path);

  // The next line without its line end; false at the end of the file or on a
  // read error (see failed()).
  bool next(std::string& line);
  // The same as a view into the reader's buffer, valid until the next call.
  bool next(std::string_view& line);

  bool failed() const { return failed_; }
  void close();

 private:
  bool fill();

  int fd_ = -1;
  std::string buffer_;
  std::size_t position_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};

}  // namespace varno
