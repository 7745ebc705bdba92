/*
 * Checks that, once the out-of-memory handler is installed, a failed allocation ends the process
 * with status 255 and writes only "Out of memory. " to standard error.
 */
#include "driver/end_run.h"

#include <gtest/gtest.h>

#include <new>

namespace varno {
namespace {

TEST(OutOfMemoryDeathTest, EndsTheRunWithStatus255) {
  EXPECT_EXIT(
      {
        installOutOfMemoryHandler();
        void* huge = ::operator new(std::size_t{1} << 50);
        ::operator delete(huge);
      },
      ::testing::ExitedWithCode(255), "^Out of memory\\. \n$");
}

}  // namespace
}  // namespace varno
