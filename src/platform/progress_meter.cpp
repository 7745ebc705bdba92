#include "platform/progress_meter.h"

#include <string>


namespace varno {

namespace {

constexpr char kSpinner[] = "|/-|";

char spinnerAt(std::uint32_t count) { return kSpinner[count % 4]; }

// Right-aligned in four columns; a wider figure is written in full, and the
// meter counts what it wrote so that it can erase exactly that.
void appendFigure(std::string& text, std::int32_t value) {
  const std::string figure = std::to_string(value);
  if (figure.size() < 4) text.append(4 - figure.size(), ' ');
  text += figure;
}

}  // namespace

// One write per update: on a terminal every write is shown at once and costs a
// system call.
void ProgressMeter::tick(std::string_view firstLabel, std::int32_t firstValue, std::string_view secondLabel,
                         std::int32_t secondValue, bool refresh) {
  if (!shown_) return;
  if (refresh || shownFirst_ == -1) {
    shownFirst_ = firstValue;
    shownSecond_ = secondValue;
  }
  std::string text(static_cast<std::size_t>(pendingWidth_), '\b');
  const std::size_t start = text.size();
  text += " [";
  text += spinnerAt(spinCount_++);
  text += ']';
  text += firstLabel;
  appendFigure(text, shownFirst_);
  if (secondValue != -1) {
    text += secondLabel;
    appendFigure(text, shownSecond_);
  }
  text += " [";
  text += spinnerAt(spinCount_);
  text += "]       ";
  pendingWidth_ = static_cast<int>(text.size() - start);
  write_(text);
}

void ProgressMeter::finish() {
  if (!shown_) return;
  if (pendingWidth_ > 0) {
    const auto width = static_cast<std::size_t>(pendingWidth_);
    write_(std::string(width, '\b') + std::string(width, ' ') + std::string(width, '\b'));
  }
  pendingWidth_ = 0;
  shownFirst_ = -1;
  shownSecond_ = -1;
}

}  // namespace varno
