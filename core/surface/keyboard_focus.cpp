/*
 * Picks the next focus from plain numbers and rectangles and changes nothing itself: one function
 * walks a list, the other scores label positions, and both return the starting element when there
 * is nowhere to go.
 */
#include "keyboard_focus.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace fp {

int stepInTabOrder(const std::vector<int>& tabOrder, int current, bool forward) {
  if (tabOrder.empty()) {
    return current;
  }
  const auto at = std::find(tabOrder.begin(), tabOrder.end(), current);
  if (at == tabOrder.end()) {
    return forward ? tabOrder.front() : tabOrder.back();
  }
  const auto index = static_cast<std::size_t>(at - tabOrder.begin());
  const std::size_t count = tabOrder.size();
  // Adding count first keeps the unsigned index from passing below zero: back from index 0 of 5
  // gives (0 + 5 - 1) % 5 = 4.
  return tabOrder[forward ? (index + 1) % count : (index + count - 1) % count];
}

int doorInDirection(int from, Direction direction, const PerDoor<Rect>& labels,
                    const PerDoor<bool>& reachable) {
  const Point start = centreOf(labels[from]);
  int best = from;
  long bestScore = std::numeric_limits<long>::max();
  for (int door = 1; door <= kDoorCount; ++door) {
    if (door == from || !reachable[door]) {
      continue;
    }
    const Point end = centreOf(labels[door]);
    const long dx = end.x - start.x;
    const long dy = end.y - start.y;
    long along = 0;
    long across = 0;
    switch (direction) {
      case Direction::Left:
        along = -dx, across = std::labs(dy);
        break;
      case Direction::Right:
        along = dx, across = std::labs(dy);
        break;
      case Direction::Up:
        along = -dy, across = std::labs(dx);
        break;
      case Direction::Down:
        along = dy, across = std::labs(dx);
        break;
    }
    // Within 60 degrees of the arrow: across <= along * tan(60) (about 1.732, taken as 7 / 4).
    if (along <= 0 || 4 * across > 7 * along) {
      continue;
    }
    // A door 100 along and 10 across scores 120 and beats one 90 along and 40 across, at 170.
    const long score = along + 2 * across;
    // On equal scores the lower door number stays.
    if (score < bestScore) {
      bestScore = score;
      best = door;
    }
  }
  return best;
}

}  // namespace fp
