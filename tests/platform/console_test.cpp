#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace varno
