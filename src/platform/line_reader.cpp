/*
 * Reads the file in 64 KB chunks into one growing buffer, where position_ marks the start of what
 * has not been returned yet. next() looks for a line feed from where its last search stopped.
 * fill() drops the consumed bytes, then appends a chunk, so a long line can span several fills
 * without being rescanned. The string overload copies the view.
 */
#include "platform/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace varno {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

LineReader::~LineReader() { close(); }

bool LineReader::open(const std::string& path) {
  close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  buffer_.clear();
  position_ = 0;
  atEnd_ = false;
  failed_ = false;
  return true;
}

void LineReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Appends the next chunk of the file to the buffer; false at the end or on error.
bool LineReader::fill() {
  if (atEnd_ || fd_ < 0) return false;
  if (position_ > 0) {
    // Erasing shifts the buffer, which is why a returned view lasts only until the next call.
    buffer_.erase(0, position_);
    position_ = 0;
  }
  const std::size_t old = buffer_.size();
  buffer_.resize(old + kChunk);
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data() + old, kChunk);
  } while (got < 0 && errno == EINTR);
  // A read of zero means the end of the file and a negative one means failure. Both set atEnd_, so
  // later fills return false at once.
  if (got <= 0) {
    buffer_.resize(old);
    atEnd_ = true;
    failed_ = got < 0;
    return false;
  }
  buffer_.resize(old + static_cast<std::size_t>(got));
  return true;
}

bool LineReader::next(std::string& line) {
  std::string_view view;
  if (!next(view)) return false;
  line.assign(view);
  return true;
}

bool LineReader::next(std::string_view& line) {
  std::size_t searchFrom = position_;
  for (;;) {
    const auto lf = buffer_.find('\n', searchFrom);
    if (lf != std::string::npos) {
      std::size_t end = lf;
      // The carriage return is dropped only inside this line: "ab\r\n" gives "ab".
      if (end > position_ && buffer_[end - 1] == '\r') --end;
      line = std::string_view(buffer_).substr(position_, end - position_);
      position_ = lf + 1;
      return true;
    }
    // fill() resets position_ to 0, so the search resumes after the bytes already scanned. With
    // position 10 and a buffer of 30 bytes, scanned is 20, and the next search starts at 20.
    const std::size_t scanned = buffer_.size() - position_;
    if (!fill()) break;
    searchFrom = position_ + scanned;
  }
  // A file that ends in "\n" yields no extra empty line.
  if (position_ >= buffer_.size()) return false;
  line = std::string_view(buffer_).substr(position_);
  position_ = buffer_.size();
  return true;
}

}  // namespace varno
