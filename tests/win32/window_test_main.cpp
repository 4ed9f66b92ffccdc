// The Win32 window tests: one GUI thread that builds calendar windows and drives them with real
// input. The test program carries the calendar's resources and manifest, so it runs with the same
// resolution awareness and common controls as the calendar itself.

#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

namespace {

// The tests the filter names in full (no wildcard) that the program does not hold: a test that
// was renamed or removed must not drop silently out of a run that lists it.
std::set<std::string> namedButMissing(const std::string& filter) {
  std::set<std::string> named;
  std::string_view rest = filter;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(':'), rest.size());
    const std::string_view pattern = rest.substr(0, end);
    if (!pattern.empty() && pattern.find_first_of("*?-") == std::string_view::npos) {
      named.emplace(pattern);
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
  for (int suite = 0; suite < tests.total_test_suite_count(); ++suite) {
    const ::testing::TestSuite& held = *tests.GetTestSuite(suite);
    for (int test = 0; test < held.total_test_count(); ++test) {
      named.erase(std::string(held.name()) + "." + held.GetTestInfo(test)->name());
    }
  }
  return named;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::set<std::string> missing = namedButMissing(GTEST_FLAG_GET(filter));
  for (const std::string& name : missing) {
    std::fprintf(stderr, "the filter names %s, which is no test here\n", name.c_str());
  }
  if (!missing.empty()) {
    return 1;
  }
  // Screen readers reach the calendar through COM, as the accessibility tests do.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // Death tests start the test program afresh: a copied GUI thread would not get any messages.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
