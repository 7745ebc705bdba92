// A console whose two streams are kept in strings, for tests that run a phase
// in-process and look at what it printed.
#pragma once

#include <string>

#include "platform/console.h"

namespace varno::testing {

class CapturedConsole {
 public:
  CapturedConsole();
  Console& console() { return console_; }
  operator Console&() { return console_; }

  // Everything written so far, progress texts included (the console flushed first).
  const std::string& out();
  const std::string& err() const { return err_; }
  // Standard output without the progress texts (their memory figure varies), and
  // standard error; both start again empty.
  std::string takeOut();
  std::string takeErr();

 private:
  std::string out_;
  std::string err_;
  Console console_;
};

}  // namespace varno::testing
