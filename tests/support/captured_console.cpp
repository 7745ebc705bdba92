/*
 * Builds the captured console by handing Console two writers that append to the out and err
 * strings; out and takeOut flush the console first so that buffered text reaches the string.
 */
#include "support/captured_console.h"

#include <utility>

#include "support/console_text.h"

namespace varno::testing {

CapturedConsole::CapturedConsole()
    : console_([this](std::string_view text) { out_.append(text); },
               [this](std::string_view text) { err_.append(text); }) {}

const std::string& CapturedConsole::out() {
  console_.flush();
  return out_;
}

std::string CapturedConsole::takeOut() {
  console_.flush();
  return withoutProgressText(std::exchange(out_, {}));
}

std::string CapturedConsole::takeErr() { return std::exchange(err_, {}); }

}  // namespace varno::testing
