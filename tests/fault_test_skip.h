#pragma once

// Fault tests need what not every machine offers: root, mounts, /dev/fuse, a small disk. Without
// it they skip. With FP_REQUIRE_FAULT_TESTS=1 in the environment (as .ci/run sets it) a missing
// precondition fails the test instead, so that no fault test passes there without having run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace fp::test {

inline bool faultTestsRequired() {
  const char* value = std::getenv("FP_REQUIRE_FAULT_TESTS");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace fp::test

// Ends the running test (like GTEST_SKIP) because `reason`, which may be a chain of `<<` operands.
#define FP_SKIP_FAULT_TEST(reason)                                            \
  do {                                                                        \
    if (::fp::test::faultTestsRequired()) {                                   \
      GTEST_FAIL() << "required by FP_REQUIRE_FAULT_TESTS=1, but " << reason; \
    } else {                                                                  \
      GTEST_SKIP() << reason;                                                 \
    }                                                                         \
  } while (false)
