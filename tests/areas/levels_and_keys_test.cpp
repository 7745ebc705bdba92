/*
 * Tests of the conversions between key letters, key masks and key ordinals, and between level
 * letters, ordinals and names, plus how bad key arguments end the run with a RunError. Repeated
 * key letters collapse into one bit, and masks come back as letters in a fixed order, as "XA81"
 * giving "18AX" shows.
 */
#include "areas/levels_and_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/run_error.h"

namespace varno {
namespace {

TEST(Keys, ConvertBetweenTextAndMask) {
  EXPECT_EQ(KTags2Set(""), 0u);
  EXPECT_EQ(KSet2Tags(0), "");
  EXPECT_EQ(KTags2Set("A1"), 0x101u);
  EXPECT_EQ(KTags2Set("1AA1"), 0x101u);
  EXPECT_EQ(KSet2Tags(0x101), "1A");
  EXPECT_EQ(KTags2Set("X"), 0x80000000u);
  EXPECT_EQ(KTags2Set("P"), 0x800000u);
  EXPECT_EQ(KSet2Tags(KTags2Set("XA81")), "18AX");
  EXPECT_EQ(KB2Ord(0x80000000u), 32);
  // 6 has bits 1 and 2 set; the result of 2 is the 1-based ordinal of the lowest set bit, just as
  // 0x80000000 gives 32.
  EXPECT_EQ(KB2Ord(6), 2);
  EXPECT_EQ(KOrd2B(9), 0x100u);
  EXPECT_EQ(KTag2Ord('1'), 1);
  EXPECT_EQ(KTag2Ord('X'), 32);
}

TEST(Levels, ConvertBetweenLettersOrdinalsAndNames) {
  EXPECT_EQ(PTag2Ord('T'), 0);
  EXPECT_EQ(PTag2Ord('H'), 11);
  // Lowercase and unknown letters give -1 rather than ending the run.
  EXPECT_EQ(PTag2Ord('n'), -1);
  EXPECT_EQ(PTag2Ord('Z'), -1);
  EXPECT_EQ(POrd2Tag(3), 'N');
  EXPECT_EQ(POrd2Name(5), "Priviledged");
  EXPECT_EQ(POrd2Name(9), "AsstSysop");
  EXPECT_TRUE(isValidLevel(0));
  EXPECT_FALSE(isValidLevel(-1));
  EXPECT_FALSE(isValidLevel(12));
}

// The call must throw RunError with status 1, aimed at the error stream, and carrying exactly this
// message.
void expectRunEnd(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "the run goes on";
  } catch (const RunError& error) {
    EXPECT_EQ(error.status(), 1);
    EXPECT_EQ(error.stream(), MessageStream::Err);
    EXPECT_EQ(error.message(), message);
  }
}

TEST(Keys, AnInvalidKeyCharacterEndsTheRunWithStatus1) {
  for (const char* keys : {"1a", "9", "0", "Y", "Z"}) {
    SCOPED_TRACE(keys);
    expectRunEnd([&] { KTags2Set(keys); }, "Invalid keytag passed to 'KTag2Ord'.");
  }
}

TEST(Keys, TheEmptyMaskEndsTheRunWithStatus1) {
  expectRunEnd([] { KB2Ord(0); }, "Invalid value passed to 'KB2Ord' ");
}

}  // namespace
}  // namespace varno
