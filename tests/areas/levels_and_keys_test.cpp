#include "areas/levels_and_keys.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(KB2Ord(6), 2);
  EXPECT_EQ(KOrd2B(9), 0x100u);
  EXPECT_EQ(KTag2Ord('1'), 1);
  EXPECT_EQ(KTag2Ord('X'), 32);
}

TEST(Levels, ConvertBetweenLettersOrdinalsAndNames) {
  EXPECT_EQ(PTag2Ord('T'), 0);
  EXPECT_EQ(PTag2Ord('H'), 11);
  EXPECT_EQ(PTag2Ord('n'), -1);
  EXPECT_EQ(PTag2Ord('Z'), -1);
  EXPECT_EQ(POrd2Tag(3), 'N');
  EXPECT_EQ(POrd2Name(5), "Priviledged");
  EXPECT_EQ(POrd2Name(9), "AsstSysop");
  EXPECT_TRUE(isValidLevel(0));
  EXPECT_FALSE(isValidLevel(-1));
  EXPECT_FALSE(isValidLevel(12));
}

using KeysDeathTest = ::testing::Test;

TEST_F(KeysDeathTest, AnInvalidKeyCharacterEndsTheRunWithStatus1) {
  for (const char* keys : {"1a", "9", "0", "Y", "Z"}) {
    EXPECT_EXIT(KTags2Set(keys), ::testing::ExitedWithCode(1), "^Invalid keytag passed to 'KTag2Ord'\\.$") << keys;
  }
}

TEST_F(KeysDeathTest, TheEmptyMaskEndsTheRunWithStatus1) {
  EXPECT_EXIT(KB2Ord(0), ::testing::ExitedWithCode(1), "^Invalid value passed to 'KB2Ord' $");
}

}  // namespace
}  // namespace varno
