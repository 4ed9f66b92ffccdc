// Where Tab and the arrow keys take the focus among the doors.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "keyboard_focus.h"

namespace fp::test {
namespace {

// Steps go by position in the order, not by door number: Tab from 2 gives 5. A start outside the
// order, such as 3, has no position, so Tab takes it to the first entry, 1, and Shift+Tab to the
// last, 25.
TEST(KeyboardFocus, TabStepsThroughTheOrderAndGoesRound) {
  const std::vector<int> order{1, 2, 5, 25};
  struct Case {
    int from;
    bool forward;
    int to;
  };
  const Case cases[] = {
      {1, true, 2},   {2, true, 5},   {25, true, 1},  // round from the last
      {1, false, 25}, {5, false, 2},                  // and back from the first
      {3, true, 1},   {3, false, 25},                 // from outside the order: its ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << (c.forward ? " Tab" : " Shift+Tab"));
    EXPECT_EQ(stepInTabOrder(order, c.from, c.forward), c.to);
  }
  EXPECT_EQ(stepInTabOrder({}, 7, true), 7) << "nothing to go to";
}

class ArrowKeys : public ::testing::Test {
 protected:
  const PerDoor<Rect> m_labels = designedLayout().labels;
  const PerDoor<bool> m_all = PerDoor<bool>::filledWith(true);
};

// The expected doors follow from where the designed layout puts the labels, so moving a label
// there can change rows of this table although the search is the same.
TEST_F(ArrowKeys, MoveToTheNearestDoorInTheArrowsDirection) {
  struct Case {
    int from;
    Direction direction;
    int to;
  };
  const Case cases[] = {
      {5, Direction::Left, 11},  // straight left lies 1; 11 is nearer and barely higher
      {5, Direction::Up, 15},
      {15, Direction::Up, 22},
      {22, Direction::Up, 3},
      {3, Direction::Right, 16},
      {16, Direction::Down, 7},
      {7, Direction::Left, 22},
      {8, Direction::Down, 12},
      {12, Direction::Down, 4},
      {4, Direction::Down, 23},
      {23, Direction::Right, 17},
      // Nothing lies further in that direction: the focus stays.
      {5, Direction::Right, 5},
      {8, Direction::Up, 8},
      {23, Direction::Left, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "from " << c.from << " direction " << static_cast<int>(c.direction));
    EXPECT_EQ(doorInDirection(c.from, c.direction, m_labels, m_all), c.to);
  }
}

TEST_F(ArrowKeys, PassOverDoorsThatCannotTakeTheFocus) {
  PerDoor<bool> reachable = m_all;
  // With every door reachable the same key leads to 15; masked, that door is passed over and the
  // search settles on 7.
  reachable[15] = false;
  EXPECT_EQ(doorInDirection(5, Direction::Up, m_labels, reachable), 7);
  // Only the start itself can still take the focus, and a search that finds no target gives back
  // the start.
  reachable = PerDoor<bool>::filledWith(false);
  reachable[5] = true;
  EXPECT_EQ(doorInDirection(5, Direction::Left, m_labels, reachable), 5);
}

TEST_F(ArrowKeys, ReachEveryDoorFromEveryDoor) {
  for (int start = 1; start <= kDoorCount; ++start) {
    std::set<int> seen{start};
    std::vector<int> next{start};
    // A flood fill over the four arrows: a door goes on the stack only when first seen, so an
    // arrow that stays put or leads back adds nothing and the loop ends. Each door serves as a
    // start because a move need not have a way back.
    while (!next.empty()) {
      const int from = next.back();
      next.pop_back();
      for (Direction direction :
           {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        const int to = doorInDirection(from, direction, m_labels, m_all);
        if (seen.insert(to).second) {
          next.push_back(to);
        }
      }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kDoorCount)) << "from door " << start;
  }
}

}  // namespace
}  // namespace fp::test
