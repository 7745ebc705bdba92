// The two console streams. Standard output is written at once on a terminal (the
// progress meter relies on it) and flushed at each line end otherwise; standard
// error is never buffered, and standard output is flushed before anything goes
// to standard error, so the two keep their order on a shared screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varno {

class Console {
 public:
  Console(int outFd, int errFd);

  void out(std::string_view text);
  void out(std::int64_t number);
  void outLine(std::string_view text = {});  // the text, a newline, a flush
  void err(std::string_view text);
  void errLine(std::string_view text = {});
  void flush();

 private:
  int outFd_;
  int errFd_;
  bool outIsTerminal_;
  std::string pending_;
};

// The process-wide console on file descriptors 1 and 2.
Console& console();

}  // namespace varno
