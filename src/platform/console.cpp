#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

#include "platform/byte_codec.h"
#include "platform/scratch_file.h"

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

// What a recording keeps in memory before the rest goes to its file.
constexpr std::size_t kRecordingBytes = 64 * 1024;

}  // namespace

// Entries of a kind byte, a 32-bit length and the text, in the order given.
class Console::Recording {
 public:
  enum Kind : char { Out = 'o', Err = 'e', ErrOwnLine = 'l' };

  explicit Recording(std::string folder) : folder_(std::move(folder)) {}

  void add(Kind kind, std::string_view text) {
    const std::size_t at = kept_.size();
    kept_.resize(at + 5);
    kept_[at] = kind;
    const auto size = static_cast<std::uint32_t>(text.size());
    for (int i = 0; i < 4; ++i) kept_[at + 1 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    kept_.append(text);
    if (kept_.size() >= kRecordingBytes) spill();
  }

  // Every entry, in order; the file's part is read back a piece at a time.
  void forEach(const std::function<void(Kind, std::string_view)>& visit) {
    std::string pending;
    const auto take = [&](bool last) {
      std::size_t at = 0;
      while (pending.size() - at >= 5) {
        const std::uint32_t size = loadU32(reinterpret_cast<const unsigned char*>(pending.data() + at + 1));
        if (pending.size() - at - 5 < size) break;
        visit(static_cast<Kind>(pending[at]), std::string_view(pending).substr(at + 5, size));
        at += 5 + size;
      }
      pending.erase(0, last ? pending.size() : at);
    };
    std::string piece(kRecordingBytes, '\0');
    for (std::uint64_t offset = 0; offset < spilled_;) {
      const std::int64_t got = file_.readAt(offset, piece.data(), piece.size());
      if (got <= 0) break;  // what could not be read back is lost to the screen only
      pending.append(piece.data(), static_cast<std::size_t>(got));
      offset += static_cast<std::uint64_t>(got);
      take(false);
    }
    pending.append(kept_);
    take(true);
    kept_.clear();
    spilled_ = 0;
  }

 private:
  // A file that cannot be made or written leaves the entries in memory.
  void spill() {
    if (!fileOpen_) fileOpen_ = file_.createUnnamed(folder_);
    if (fileOpen_ && file_.writeAt(spilled_, kept_.data(), kept_.size())) {
      spilled_ += kept_.size();
      kept_.clear();
    }
  }

  std::string folder_;
  std::string kept_;
  ScratchFile file_;
  bool fileOpen_ = false;
  std::uint64_t spilled_ = 0;
};

Console::Console(int outFd, int errFd, bool meterShown)
    : writeOut_([outFd](std::string_view text) { writeAll(outFd, text); }),
      writeErr_([errFd](std::string_view text) { writeAll(errFd, text); }),
      outIsTerminal_(isTerminal(outFd)),
      meter_([this](std::string_view text) { out(text); }, meterShown) {}

Console::Console(std::unique_ptr<Recording> recording)
    : writeOut_([this](std::string_view text) { recording_->add(Recording::Out, text); }),
      writeErr_([this](std::string_view text) { recording_->add(Recording::Err, text); }),
      recording_(std::move(recording)),
      meter_([this](std::string_view text) { out(text); }, false) {}

std::unique_ptr<Console> Console::recording(const std::string& scratchFolder) {
  return std::unique_ptr<Console>(new Console(std::make_unique<Recording>(scratchFolder)));
}

Console::~Console() { flush(); }

void Console::replayOn(Console& target) {
  if (!recording_) return;
  flush();
  recording_->forEach([&target](Recording::Kind kind, std::string_view text) {
    if (kind == Recording::Out) target.out(text);
    if (kind == Recording::Err) target.err(text);
    if (kind == Recording::ErrOwnLine) target.errOwnLine(text);
  });
}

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
  if (recording_) {
    // Whether it starts a line depends on the console it is replayed on.
    flush();
    recording_->add(Recording::ErrOwnLine, text);
    errMidLine_ = false;
    return;
  }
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
