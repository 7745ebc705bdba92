#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_folder.h"

namespace varno {
namespace {

// What reached each stream, write by write, in the order it arrived.
struct Arrivals {
  std::vector<std::string> writes;
  Console console{[this](std::string_view text) { writes.push_back("out:" + std::string(text)); },
                  [this](std::string_view text) { writes.push_back("err:" + std::string(text)); }};
};

TEST(Console, StandardOutputWaitsForALineEndAndGoesBeforeStandardError) {
  Arrivals arrivals;
  arrivals.console.out("[MsgArea.Ctl]     ");
  arrivals.console.out(std::int64_t{-12});
  EXPECT_TRUE(arrivals.writes.empty());
  arrivals.console.err("ERROR: ");
  arrivals.console.outLine(" areas written. ");
  arrivals.console.errLine("x");
  EXPECT_EQ(arrivals.writes, (std::vector<std::string>{"out:[MsgArea.Ctl]     -12", "err:ERROR: ",
                                                       "out: areas written. \n", "err:x", "err:\n"}));
}

TEST(Console, TheMeterWritesThroughStandardOutput) {
  Arrivals arrivals;
  arrivals.console.meter().tick(" Areas ", 6, "", -1, true);
  arrivals.console.meter().finish();
  arrivals.console.flush();
  ASSERT_EQ(arrivals.writes.size(), 1u);
  EXPECT_EQ(arrivals.writes[0].substr(0, 12), "out: [|] Are");
}

// What a recording console is given reaches the console it is replayed on as
// if given there: both streams in their order, a line of its own that starts
// one only where the target is mid-line, and no meter. More than the recording
// keeps in memory comes back whole from its file.
TEST(Console, ARecordingReplaysAsIfWrittenOnTheTarget) {
  testing::TestFolder folder;
  for (const std::size_t lines : {std::size_t{3}, std::size_t{5000}}) {
    SCOPED_TRACE(lines);
    Arrivals direct;
    Arrivals replayed;
    const auto give = [lines](Console& console) {
      console.out("[Golded.Cfg]      ");
      console.err("ERROR: half a line");
      console.errOwnLine("FILE:1: own line");
      console.meter().tick(" Areas ", 6, "", -1, true);
      for (std::size_t i = 0; i < lines; ++i) console.errLine("WARNING: area " + std::to_string(i) + std::string(20, 'x'));
      console.out(std::int64_t{42});
      console.outLine(" areas written. ");
      console.err("no line end");
    };
    direct.console.err("before");  // the target is mid-line
    replayed.console.err("before");
    give(direct.console);
    const std::unique_ptr<Console> recording = Console::recording(folder.path());
    give(*recording);
    recording->replayOn(replayed.console);
    direct.console.flush();
    replayed.console.flush();
    std::string directText;
    for (const std::string& write : direct.writes) {
      if (write.find("[|]") == std::string::npos) directText += write;  // the meter's tick
    }
    std::string replayedText;
    for (const std::string& write : replayed.writes) replayedText += write;
    EXPECT_EQ(replayedText, directText);
  }
}

}  // namespace
}  // namespace varno
