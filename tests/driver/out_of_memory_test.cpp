#include "driver/out_of_memory.h"

#include <gtest/gtest.h>

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VARNO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNO_ADDRESS_SANITIZER 1
#endif
#endif

namespace varno {
namespace {

// Asks for more memory than any machine has. AddressSanitizer's operator new
// reports that itself and never calls the new handler, so under it the handler
// is called the way operator new would call it.
void exhaustTheHeap() {
#ifdef VARNO_ADDRESS_SANITIZER
  std::get_new_handler()();
#else
  void* huge = ::operator new(std::size_t{1} << 50);
  ::operator delete(huge);
#endif
}

TEST(OutOfMemoryDeathTest, EndsTheRunWithStatus255) {
  EXPECT_EXIT(
      {
        Console console([](std::string_view) {}, [](std::string_view) {});
        installOutOfMemoryHandler(console);
        exhaustTheHeap();
      },
      ::testing::ExitedWithCode(255), "^Out of memory\\. \n$");
}

}  // namespace
}  // namespace varno
