// The two console streams. Standard output is written at once on a terminal (the
// progress meter relies on it) and flushed at each line end otherwise; standard
// error is never buffered, and standard output is flushed before anything goes
// to standard error, so the two keep their order on a shared screen.
//
// The console is made once, by the driver, and handed to every phase; the
// progress meter belongs to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/progress_meter.h"

namespace varno {

class Console {
 public:
  using Writer = std::function<void(std::string_view)>;

  // The process's console on two file descriptors, with the progress meter shown
  // or not.
  Console(int outFd, int errFd, bool meterShown);
  // Both streams into functions (tests); standard output counts as no terminal,
  // and the meter is shown.
  Console(Writer out, Writer err);

  // A console that keeps what it is given, in order, for replayOn(): the console
  // of a phase whose work is done ahead of its turn. Its meter is not shown;
  // what it keeps beyond a small buffer waits in an unnamed file in the folder.
  static std::unique_ptr<Console> recording(const std::string& scratchFolder);

  // Whether the descriptor is a terminal.
  static bool isTerminal(int fd);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console();

  // A recording console: writes what it kept to `target`, as if it had been
  // given there, and forgets it.
  void replayOn(Console& target);

  void out(std::string_view text);
  void out(std::int64_t number);
  void outLine(std::string_view text = {});  // the text, a newline, a flush
  void err(std::string_view text);
  void errLine(std::string_view text = {});
  // The text on a line of its own on standard error, even after a message that
  // did not end its line ("FILE:LINE: what", for tools that read such lines).
  void errOwnLine(std::string_view text);
  void flush();

  ProgressMeter& meter() { return meter_; }

 private:
  class Recording;
  explicit Console(std::unique_ptr<Recording> recording);

  Writer writeOut_;
  Writer writeErr_;
  bool outIsTerminal_ = false;
  bool errMidLine_ = false;
  std::string pending_;
  std::unique_ptr<Recording> recording_;
  ProgressMeter meter_;
};

}  // namespace varno
