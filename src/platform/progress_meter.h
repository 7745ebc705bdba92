// The one-line progress display: a spinner, a figure (the free memory in K) and
// usually a running count, rewritten in place with backspaces. It never ends a
// line; finish() blanks it and leaves the cursor where it began.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace varno {

class ProgressMeter {
 public:
  using Writer = std::function<void(std::string_view)>;
  // A meter that is not shown writes nothing at all.
  explicit ProgressMeter(Writer writer, bool shown = true) : write_(std::move(writer)), shown_(shown) {}

  // A secondValue of -1 means there is no second field. Without refresh the
  // figures on screen stay and only the spinner turns.
  void tick(std::string_view firstLabel, std::int32_t firstValue, std::string_view secondLabel,
            std::int32_t secondValue, bool refresh);
  void finish();

  // Characters the progress text occupies on screen; 0 when nothing is shown.
  int pendingWidth() const { return pendingWidth_; }

 private:
  Writer write_;
  bool shown_;
  int pendingWidth_ = 0;
  std::uint32_t spinCount_ = 0;
  std::int32_t shownFirst_ = 0;
  std::int32_t shownSecond_ = 0;
};

}  // namespace varno
