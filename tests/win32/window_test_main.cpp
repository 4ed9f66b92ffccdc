// The Win32 window tests: one GUI thread that builds calendar windows and drives them with real
// input. The test program carries the calendar's resources and manifest, so it runs with the same
// resolution awareness and common controls as the calendar itself.

#include <objbase.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Screen readers reach the calendar through COM, as the accessibility tests do.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // Death tests start the test program afresh: a copied GUI thread would not get any messages.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
