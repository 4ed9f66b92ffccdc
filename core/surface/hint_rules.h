#pragma once

// When and where a door hint shows, as a state machine on a clock the caller supplies: the rules
// run the same in both windows and in tests that step time by hand.
//
// A hint appears when the pointer has rested on a label (enabled or not) for kHintDelayMs, at
// hintPosition() of the pointer, and stays for hintDurationMs() of its text, or until the pointer
// leaves the label, a button is pressed or a key typed. Moving onto another label while a hint
// may still be up (for as long as the longest hint stays, counted from when the last one
// appeared) shows that label's hint at once; a button or a key ends that.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "window_layout.h"

namespace fp {

using Millis = std::chrono::milliseconds;

struct ShownHint {
  int door = 0;
  std::string text;
  Point position;  // screen coordinates of the hint's top-left corner
  bool operator==(const ShownHint&) const = default;
};

class HintRules {
 public:
  // The hint text door N shows now, or an empty text where it shows none (its switch is off).
  using HintText = std::function<std::string(int door)>;

  explicit HintRules(HintText hintText) : m_hintText(std::move(hintText)) {}

  // The pointer is at `screen`, over door `door`'s label or over no label (0).
  void pointerAt(int door, Point screen, Millis now);
  void pointerLeft();
  // A button was pressed or a key typed: the hint goes, and the next one waits its full rest.
  void pressed();
  // A label's text or switch changed: a hint it can no longer show goes.
  void labelsChanged();
  // Time has passed: a rest may have ended, or a hint's time run out.
  void tick(Millis now);

  const std::optional<ShownHint>& shown() const { return m_shown; }
  // When tick() next has something to do, if ever.
  std::optional<Millis> nextDeadline() const;

 private:
  void show(int door, Millis now);
  void hide();

  HintText m_hintText;
  std::optional<Point> m_pointer;
  int m_pointerDoor = 0;
  std::optional<Millis> m_restEnds;
  std::optional<ShownHint> m_shown;
  Millis m_shownUntil{0};
  Millis m_awakeUntil{0};
};

// Where a hint of `size` whose wanted corner is `wanted` lies wholly inside `workArea`: moved left
// or up as far as needed, and never past the area's left or top edge.
Point keepOnScreen(Point wanted, Size size, Rect workArea);

}  // namespace fp
