/*
 * Tests the text ProgressMeter writes through its output callback. A tick writes a spinner,
 * labelled figures right-aligned to four places, a second spinner and seven blanks, after
 * backspacing over the previous text. finish blanks the text out.
 */
#include "platform/progress_meter.h"

#include <gtest/gtest.h>

#include <string>

namespace varno {
namespace {

class MeterTest : public ::testing::Test {
 protected:
  std::string written;
  // The meter writes into written, which take hands back and empties.
  ProgressMeter meter{[this](std::string_view text) { written += text; }};

  std::string take() { return std::exchange(written, {}); }
};

std::string backspaces(int n) { return std::string(static_cast<std::size_t>(n), '\b'); }

TEST_F(MeterTest, FirstTickOfTheConfigurationReader) {
  meter.tick("  Memory ", 412, "K  Areas ", 0, true);
  // 412 and 0 are padded to " 412" and "   0"; together with the spinners and the seven blanks the
  // text is 41 characters, the width pendingWidth gives.
  EXPECT_EQ(take(), " [|]  Memory  412K  Areas    0 [/]       ");
  EXPECT_EQ(meter.pendingWidth(), 41);
}

TEST_F(MeterTest, ATickWithoutRefreshKeepsTheFiguresAndTurnsTheSpinner) {
  meter.tick("  Memory ", 412, "K  Areas ", 0, true);
  take();
  // Without refresh the old figures stay on screen, though the spinners still advance.
  meter.tick("  Memory ", 399, "K  Areas ", 10, false);
  EXPECT_EQ(take(), backspaces(41) + " [/]  Memory  412K  Areas    0 [-]       ");
  meter.tick("  Memory ", 399, "K  Areas ", 10, true);
  EXPECT_EQ(take(), backspaces(41) + " [-]  Memory  399K  Areas   10 [|]       ");
}

TEST_F(MeterTest, SpinnerPairsCycleWithoutABackslash) {
  // Successive ticks show the pairs |/, /-, -|, || and then start again, never showing a
  // backslash.
  const char* pairs[] = {"|/", "/-", "-|", "||", "|/", "/-"};
  for (const char* pair : pairs) {
    meter.tick(" Areas ", 1, "", -1, true);
    const std::string text = take();
    const std::size_t open = text.find(" [");
    const std::size_t close = text.rfind(" [");
    EXPECT_EQ(std::string() + text[open + 2] + text[close + 2], pair);
  }
}

TEST_F(MeterTest, OneFieldTickShowsOnlyTheFirstLabelAndFigure) {
  meter.tick(" Areas ", 6, "ignored", -1, true);
  EXPECT_EQ(take(), " [|] Areas    6 [/]       ");
  // A second figure of -1 leaves out the second label and figure: 19 characters up to the closing
  // spinner plus the 7 blanks.
  EXPECT_EQ(meter.pendingWidth(), 19 + 7);
}

TEST_F(MeterTest, WideFiguresAreWrittenInFullAndErasedExactly) {
  meter.tick("  Memory ", 12345678, "K  Areas ", 100000, true);
  const std::string text = take();
  EXPECT_EQ(text, " [|]  Memory 12345678K  Areas 100000 [/]       ");
  EXPECT_EQ(meter.pendingWidth(), static_cast<int>(text.size()));
  meter.finish();
  const int width = static_cast<int>(text.size());
  EXPECT_EQ(take(), backspaces(width) + std::string(text.size(), ' ') + backspaces(width));
}

TEST_F(MeterTest, FinishBlanksTheTextAndForgetsTheFigures) {
  meter.finish();
  EXPECT_EQ(take(), "");
  meter.tick("  Memory ", 412, "K  Numbers ", 5, true);
  take();
  meter.finish();
  // finish backspaces over the 43 characters, blanks them and backspaces again, and then nothing
  // is pending; a finish with nothing shown writes nothing, and the next tick starts without
  // backspaces.
  EXPECT_EQ(take(), backspaces(43) + std::string(43, ' ') + backspaces(43));
  EXPECT_EQ(meter.pendingWidth(), 0);
  meter.tick("  Memory ", 300, "K Areas ", 7, false);
  EXPECT_EQ(take(), " [/]  Memory  300K Areas    7 [-]       ");
}

}  // namespace
}  // namespace varno
