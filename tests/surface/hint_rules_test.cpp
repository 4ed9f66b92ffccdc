// The door hints' timing, stepped by hand: a row is one event at one moment, and what shows after.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hint_rules.h"
#include "window_layout.h"

namespace fp::test {
namespace {

// The byte counts fix the times in the scenarios, so rewording a text moves them. Here 30
// characters, two of them umlauts of two bytes each in UTF-8, make 32 bytes, and 2500 + 32 * 200
// gives 8900 ms.
const std::string kWaiting = "Klicken um diese Tür zu öffnen";                      // 32 bytes
const std::string kMissed = "Diese Tür kann leider nicht mehr geöffnet werden...";  // 53 bytes

// Each value stands for one call on HintRules. Only Move and Tick hand over the time, so for the
// others the moment of the row serves just the failure message.
enum class Event { Move, Leave, Press, LabelsChanged, Tick };

// Rows are filled by position and may stop early, the rest taking the defaults below.
struct Step {
  int at;  // milliseconds
  Event event;
  // LabelsChanged reads this too, as the label whose switch goes off.
  int door = 0;         // Move: the label under the pointer, 0 for none
  Point screen{};       // Move
  // Checked after every step, so a row that leaves it out demands that no hint shows; it does not
  // skip the check.
  int expectShown = 0;  // the door whose hint shows after the step, 0 for none
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

// Plays a scenario row by row against a fresh HintRules, with a text lookup the rows can change on
// the way.
class HintRulesTest : public ::testing::Test {
 protected:
  void run(const Scenario& scenario) {
    SCOPED_TRACE(scenario.name);
    // The lookup reads m_switchedOff at the moment it is called, so a door switched off halfway
    // through a scenario answers differently from then on. A door not yet in the map counts as
    // switched on.
    HintRules rules([this](int door) { return m_switchedOff[door] ? "" : textOf(door); });
    for (const Step& step : scenario.steps) {
      SCOPED_TRACE(::testing::Message() << "at " << step.at << " ms");
      const Millis now(step.at);
      switch (step.event) {
        case Event::Move:
          rules.pointerAt(step.door, step.screen, now);
          break;
        case Event::Leave:
          rules.pointerLeft();
          break;
        case Event::Press:
          rules.pressed();
          break;
        case Event::LabelsChanged:
          // The flag has to be set before labelsChanged(), or a lookup made during that call would
          // still get the old text.
          m_switchedOff[step.door] = true;
          rules.labelsChanged();
          break;
        case Event::Tick:
          rules.tick(now);
          break;
      }
      EXPECT_EQ(rules.shown() ? rules.shown()->door : 0, step.expectShown);
    }
  }
  // Doors below 10 get the longer text, so door 3 and door 12 differ in their staying time as well
  // as in their number.
  static std::string textOf(int door) { return door < 10 ? kMissed : kWaiting; }

  // Belongs to the fixture and outlives a single run(), unlike the rules object.
  std::map<int, bool> m_switchedOff;
};

// The rows pass door and point side by side, so these need not match any real label layout.
const Point kOn12{100, 200};
const Point kOn3{700, 90};

TEST_F(HintRulesTest, Scenarios) {
  // Pairs of rows pin the limits from both sides: a hint shown at 500 is still up at 9399 and gone
  // at 9400, which is 500 + 8900. For the photograph, 100 ms across it keeps the at-once and 300
  // ms ends it; the exact limit between them is not pinned.
  const Scenario scenarios[] = {
      {"rests 500 ms, then shows; moving on the same label keeps it",
       {{0, Event::Move, 12, kOn12},
        {499, Event::Tick},
        {500, Event::Tick, 0, {}, 12},
        {600, Event::Move, 12, {101, 201}, 12}}},
      {"each movement starts the rest afresh",
       {{0, Event::Move, 12, kOn12},
        {400, Event::Move, 12, {102, 200}},
        {500, Event::Tick},
        {900, Event::Tick, 0, {}, 12}}},
      {"stays 2.5 s plus 0.2 s a byte: 8.9 s for the waiting hint",
       {{0, Event::Move, 12, kOn12},
        {500, Event::Tick, 0, {}, 12},
        {9399, Event::Tick, 0, {}, 12},
        {9400, Event::Tick, 0, {}, 0}}},
      {"the next label's hint comes at once while one is up",
       {{0, Event::Move, 12, kOn12},
        {500, Event::Tick, 0, {}, 12},
        {800, Event::Move, 3, kOn3, 3}}},
      {"across a few pixels of photograph, the next one still comes at once",
       {{0, Event::Move, 12, kOn12},
        {500, Event::Tick, 0, {}, 12},
        {3000, Event::Move, 0, {5, 600}, 0},
        {3040, Event::Move, 0, {6, 600}, 0},
        {3100, Event::Move, 3, kOn3, 3}}},
      {"a rest on the photograph ends the at-once: the next label waits its rest",
       {{0, Event::Move, 12, kOn12},
        {500, Event::Tick, 0, {}, 12},
        {600, Event::Move, 0, {5, 600}, 0},
        {900, Event::Move, 3, kOn3, 0},
        {1399, Event::Tick, 0, {}, 0},
        {1400, Event::Tick, 0, {}, 3}}},
      {"after a hint ran out, the next label waits its rest",
       {{0, Event::Move, 12, kOn12},
        {500, Event::Tick, 0, {}, 12},
        {9400, Event::Tick, 0, {}, 0},
        {9450, Event::Move, 3, kOn3, 0},
        {9950, Event::Tick, 0, {}, 3}}},
      {"coming back into the window, a label waits its rest",
       {{0, Event::Move, 12, kOn12},
        {500, Event::Tick, 0, {}, 12},
        {600, Event::Leave, 0, {}, 0},
        {650, Event::Move, 3, kOn3, 0},
        {1150, Event::Tick, 0, {}, 3}}},
      {"a press puts it away, keeps it away while the pointer rests, and ends the at-once",
       {{0, Event::Move, 12, kOn12},
        {500, Event::Tick, 0, {}, 12},
        {600, Event::Press, 0, {}, 0},
        {600, Event::Move, 12, kOn12, 0},
        {1200, Event::Tick, 0, {}, 0},
        {1300, Event::Move, 3, kOn3, 0},
        {1800, Event::Tick, 0, {}, 3}}},
      {"a press on the label ends the at-once for the next label too",
       {{0, Event::Move, 12, kOn12},
        {500, Event::Tick, 0, {}, 12},
        {600, Event::Press, 0, {}, 0},
        {620, Event::Move, 3, kOn3, 0},
        {1120, Event::Tick, 0, {}, 3}}},
      {"leaving the window hides it",
       {{0, Event::Move, 12, kOn12}, {500, Event::Tick, 0, {}, 12}, {700, Event::Leave, 0, {}, 0}}},
      {"leaving during the rest cancels it",
       {{0, Event::Move, 12, kOn12}, {300, Event::Leave}, {800, Event::Tick}}},
      {"a label whose switch goes off loses its hint",
       {{0, Event::Move, 12, kOn12},
        {500, Event::Tick, 0, {}, 12},
        {600, Event::LabelsChanged, 12, {}, 0},
        {700, Event::Move, 12, {105, 200}},
        {1300, Event::Tick}}},
  };
  for (const Scenario& scenario : scenarios) {
    // Without this a door switched off in one scenario would stay without its hint in those after
    // it.
    m_switchedOff.clear();
    run(scenario);
  }
}

TEST(HintRules, HintsAppearOnTheSixteenGridBelowThePointer) {
  EXPECT_EQ(hintPosition({0, 0}), (Point{0, 25}));
  // Both coordinates go down to a multiple of 16 before 25 is added to y: 15 becomes 0, and 31
  // becomes 16, then 41.
  EXPECT_EQ(hintPosition({15, 31}), (Point{0, 41}));
  EXPECT_EQ(hintPosition({650, 600}), (Point{640, 617}));
  // Rounding goes down, not towards zero: -1 becomes -16, and -17 becomes -32, then -7. Plain
  // integer division would give 0 and 9.
  EXPECT_EQ(hintPosition({-1, -17}), (Point{-16, -7}));  // a screen left of or above the main one
}

TEST(HintRules, HintsStayLongerForLongerTexts) {
  // The three door hints, counted in UTF-8 bytes (ü takes two).
  EXPECT_EQ(hintDurationMs("Klicken um zu schauen, was sich hinter dieser Tür befindet"), 14300);
  EXPECT_EQ(hintDurationMs("Klicken um diese Tür zu öffnen"), 8900);
  EXPECT_EQ(hintDurationMs("Diese Tür kann leider nicht mehr geöffnet werden..."), 13100);
  EXPECT_EQ(hintDurationMs(""), 2500);
}

TEST(HintRules, ShowsOnTheSixteenPixelGridTwentyFivePixelsLowerWithItsText) {
  HintRules rules([](int) { return kMissed; });
  rules.pointerAt(3, {1013, 250}, Millis(0));
  rules.tick(Millis(500));
  // Stops the test here if nothing shows, since the next line dereferences the result.
  ASSERT_TRUE(rules.shown());
  EXPECT_EQ(*rules.shown(), (ShownHint{3, kMissed, {1008, 265}}));
}

// Deadlines are absolute moments, not waiting times. The same call first gives the end of the
// rest, 1000 + 500, and once the hint is up the moment it runs out, 1500 + 8900 = 10400.
TEST(HintRules, AsksForTheNextTickOnlyWhileSomethingIsDue) {
  HintRules rules([](int) { return kWaiting; });
  EXPECT_EQ(rules.nextDeadline(), std::nullopt);
  rules.pointerAt(12, kOn12, Millis(1000));
  EXPECT_EQ(rules.nextDeadline(), Millis(1500));
  rules.tick(Millis(1500));
  EXPECT_EQ(rules.nextDeadline(), Millis(1500 + 8900));
  rules.pressed();
  EXPECT_EQ(rules.nextDeadline(), std::nullopt);
}

// A hint that sticks out is shifted, never shrunk: 1200 + 330 passes 1280, so x becomes 1280 - 330
// = 950. The left edge wins when both cannot fit: a width of 2000 would give -720, and the result
// is 0.
TEST(HintRules, KeepOnScreenMovesAHintBackOntoTheWorkArea) {
  const Rect work{0, 0, 1280, 1024};
  struct Case {
    const char* name;
    Point wanted;
    Size size;
    Point placed;
  };
  const Case cases[] = {
      {"wholly inside", {100, 100}, {200, 20}, {100, 100}},
      {"past the right edge", {1200, 300}, {330, 20}, {950, 300}},
      {"past the bottom edge", {100, 1010}, {200, 20}, {100, 1004}},
      {"wider than the screen keeps its left edge on it", {100, 100}, {2000, 20}, {0, 100}},
      {"left of the work area", {-50, 5}, {100, 20}, {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keepOnScreen(c.wanted, c.size, work), c.placed);
  }
}

}  // namespace
}  // namespace fp::test
