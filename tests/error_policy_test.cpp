/*
 * Tests which error of an event is reported, when the report is due, and how the program ends
 * after the user's answer. The first test plays scripts of hold and take steps against one policy
 * object, whose state carries over from step to step. A held error stays until takeReport() hands
 * out its message, which empties the policy for the next one. The last test sets the fate of the
 * main window first and then asks for the exit codes.
 */
#include "error_policy.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fp {
namespace {

using Next = ErrorPolicy::NextStep;

// One thing a window does with the policy: hand over an error (and expect the next step), or take
// the report (and expect its message, or none).
struct Step {
  // The text is built together with the action so that a failure can name the step that went
  // wrong.
  std::function<void(ErrorPolicy&)> run;
  std::string what;
};

Step hold(const std::string& message, bool reportCanWait, Next expected) {
  // Captures by copy: the step runs after this function has returned, when references to its
  // arguments would dangle.
  return {[=](ErrorPolicy& policy) {
            EXPECT_EQ(
                policy.hold(std::make_exception_ptr(std::runtime_error(message)), reportCanWait),
                expected);
          },
          "hold " + message + (reportCanWait ? " (report can wait)" : "")};
}

Step take(std::optional<std::string> expected) {
  return {[=](ErrorPolicy& policy) { EXPECT_EQ(policy.takeReport(), expected); },
          "take " + expected.value_or("nothing")};
}

// With a report that can wait, the first error gets ArrangeReport and later ones get Wait, since
// one arranged report is enough. An error whose report cannot wait gets ReportNow, yet what is
// then taken is still the first error, "A" and not "B".
TEST(ErrorPolicyTest, TheFirstErrorOfAnEventIsReportedOnceAfterIt) {
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"outside any event the report comes at once",
       {hold("A", false, Next::ReportNow), take("A"), take(std::nullopt)}},
      {"later errors of the same event are dropped",
       {hold("A", true, Next::ArrangeReport), hold("B", true, Next::Wait),
        hold("C", true, Next::Wait), take("A"), take(std::nullopt)}},
      {"the next event arranges a report of its own",
       {hold("A", true, Next::ArrangeReport), take("A"), hold("B", true, Next::ArrangeReport),
        take("B")}},
      {"a report that can no longer wait shows the first error",
       {hold("A", true, Next::ArrangeReport), hold("B", false, Next::ReportNow), take("A"),
        take(std::nullopt)}},
      {"a report that found nothing ends the arrangement",
       {hold("A", true, Next::ArrangeReport), take("A"), take(std::nullopt),
        hold("B", true, Next::ArrangeReport)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new policy for each case, as an error or arrangement left over would change the first
    // answer of the next script.
    ErrorPolicy policy;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.what);
      step.run(policy);
    }
  }
}

TEST(ErrorPolicyTest, AnErrorWithoutAMessageIsAnUnknownError) {
  ErrorPolicy policy;
  // An int is thrown here in effect: it does not derive from std::exception, so there is no what()
  // to show and the fixed text stands in.
  policy.hold(std::make_exception_ptr(42), false);
  EXPECT_EQ(policy.takeReport(), "Unknown error");
}

// The latest fate counts: a window built after a failure brings the code back from 217 to 0. Abort
// ends with 3 unless the window failed, in which case it ends with 217. OK never ends at once, and
// exitCode() stays the same whichever answer was given.
TEST(ErrorPolicyTest, AbortEndsAtOnceWithTheExitCodeOfTheMainWindowsFate) {
  using Fate = void (ErrorPolicy::*)();
  const Fate built = &ErrorPolicy::mainWindowBuilt;
  const Fate failed = &ErrorPolicy::mainWindowFailed;
  const struct {
    const char* name;
    std::vector<Fate> window;  // what became of the main window before the report
    ErrorAnswer answer;
    std::optional<int> endsAtOnceWith;
    int exitCode;
  } cases[] = {
      {"OK before any window", {}, ErrorAnswer::Ok, std::nullopt, 0},
      {"Abort before any window", {}, ErrorAnswer::Abort, 3, 0},
      {"OK with the window", {built}, ErrorAnswer::Ok, std::nullopt, 0},
      {"Abort with the window", {built}, ErrorAnswer::Abort, 3, 0},
      {"OK without a window", {failed}, ErrorAnswer::Ok, std::nullopt, 217},
      {"Abort without a window", {failed}, ErrorAnswer::Abort, 217, 217},
      {"Abort with a window built after a failure", {failed, built}, ErrorAnswer::Abort, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorPolicy policy;
    for (const Fate fate : c.window) {
      (policy.*fate)();
    }
    EXPECT_EQ(policy.endAfter(c.answer), c.endsAtOnceWith);
    EXPECT_EQ(policy.exitCode(), c.exitCode);
  }
}

}  // namespace
}  // namespace fp
