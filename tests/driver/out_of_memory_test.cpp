#include "driver/out_of_memory.h"

#include <gtest/gtest.h>

#include <new>

namespace varno {
namespace {

TEST(OutOfMemoryDeathTest, EndsTheRunWithStatus255) {
  EXPECT_EXIT(
      {
        Console console([](std::string_view) {}, [](std::string_view) {});
        installOutOfMemoryHandler(console);
        void* huge = ::operator new(std::size_t{1} << 50);
        ::operator delete(huge);
      },
      ::testing::ExitedWithCode(255), "^Out of memory\\. \n$");
}

}  // namespace
}  // namespace varno
