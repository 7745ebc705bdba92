/*
 * Draws a one-line progress meter in place on the console. Each tick backs up over what the
 * previous tick wrote, using the width it recorded, then redraws spinner, labels and figures;
 * finish blanks that stretch and resets the meter.
 */
#include "driver/progress_meter.h"

#include <string>

#include "driver/console.h"

namespace varno {

namespace {

constexpr char kSpinner[] = "|/-|";

char spinnerAt(std::uint32_t count) { return kSpinner[count % 4]; }

}  // namespace

// Right-aligned in four columns; a wider figure is written in full. Returns
// how many characters were written, so the meter can erase exactly those.
int ProgressMeter::writeFigure(std::int32_t value) {
  std::string figure = std::to_string(value);
  if (figure.size() < 4) figure.insert(0, 4 - figure.size(), ' ');
  write_(figure);
  return static_cast<int>(figure.size());
}

void ProgressMeter::tick(std::string_view firstLabel, std::int32_t firstValue, std::string_view secondLabel,
                         std::int32_t secondValue, bool refresh) {
  // Without refresh the figures stay as first shown; -1 marks a meter finished or never ticked, so
  // its first tick always takes the values.
  if (refresh || shownFirst_ == -1) {
    shownFirst_ = firstValue;
    shownSecond_ = secondValue;
  }
  write_(std::string(static_cast<std::size_t>(pendingWidth_), '\b'));

  std::string opening = " [";
  opening += spinnerAt(spinCount_++);
  opening += ']';
  write_(opening);
  write_(firstLabel);
  int width = static_cast<int>(opening.size() + firstLabel.size()) + writeFigure(shownFirst_);
  // A second value of -1 leaves out the second label and figure.
  if (secondValue != -1) {
    write_(secondLabel);
    width += static_cast<int>(secondLabel.size()) + writeFigure(shownSecond_);
  }
  std::string closing = " [";
  // The spinner here reads the count after the increment, one step ahead of the opening one.
  closing += spinnerAt(spinCount_);
  closing += "]       ";
  write_(closing);
  pendingWidth_ = width + static_cast<int>(closing.size());
}

void ProgressMeter::finish() {
  if (pendingWidth_ > 0) {
    const auto width = static_cast<std::size_t>(pendingWidth_);
    write_(std::string(width, '\b') + std::string(width, ' ') + std::string(width, '\b'));
  }
  pendingWidth_ = 0;
  shownFirst_ = -1;
  shownSecond_ = -1;
}

ProgressMeter& progressMeter() {
  static ProgressMeter meter([](std::string_view text) { console().out(text); });
  return meter;
}

}  // namespace varno
