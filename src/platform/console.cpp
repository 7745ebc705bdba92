#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

namespace varno {

namespace {

// Console writes cannot fail in a way the run could act on: a closed or full
// console must not stop the files from being written.
void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = ::write(fd, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

constexpr std::size_t kFlushSize = 16 * 1024;

}  // namespace

Console::Console(int outFd, int errFd, bool meterShown)
    : writeOut_([outFd](std::string_view text) { writeAll(outFd, text); }),
      writeErr_([errFd](std::string_view text) { writeAll(errFd, text); }),
      outIsTerminal_(isTerminal(outFd)),
      meter_([this](std::string_view text) { out(text); }, meterShown) {}

bool Console::isTerminal(int fd) { return ::isatty(fd) == 1; }

Console::Console(Writer out, Writer err)
    : writeOut_(std::move(out)), writeErr_(std::move(err)), meter_([this](std::string_view text) { this->out(text); }) {}

void Console::out(std::string_view text) {
  if (outIsTerminal_) {
    writeOut_(text);
    return;
  }
  pending_.append(text);
  if (text.find('\n') != std::string_view::npos || pending_.size() >= kFlushSize) flush();
}

void Console::out(std::int64_t number) { out(std::to_string(number)); }

void Console::outLine(std::string_view text) {
  out(text);
  out("\n");
}

void Console::err(std::string_view text) {
  flush();
  writeErr_(text);
  if (!text.empty()) errMidLine_ = text.back() != '\n';
}

void Console::errOwnLine(std::string_view text) {
  if (errMidLine_) err("\n");
  errLine(text);
}

void Console::errLine(std::string_view text) {
  err(text);
  err("\n");
}

void Console::flush() {
  if (pending_.empty()) return;
  writeOut_(pending_);
  pending_.clear();
}

}  // namespace varno
