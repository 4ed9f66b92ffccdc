#pragma once

// When and where a door hint shows, as a state machine on a clock the caller supplies: the rules
// run the same in both windows and in tests that step time by hand.
//
// A hint appears when the pointer has rested on a label (enabled or not) for kHintDelayMs, at
// hintPosition() of the pointer, and stays for hintDurationMs() of its text, or until the pointer
// leaves the label, a button is pressed or a key typed. Moving from a label whose hint is up onto
// another label shows that label's hint at once, also across the few pixels of photograph
// between them (kHintGraceMs); a rest on the photograph, leaving the window, a button or a key
// ends that.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "window_layout.h"

namespace fp {

using Millis = std::chrono::milliseconds;

// How long the pointer rests on a label before its hint appears.
inline constexpr int kHintDelayMs = 500;

// Where a door hint appears for a pointer at `pointer`: rounded down to multiples of 16, then 25
// pixels lower.
Point hintPosition(Point pointer);
// How long a hint stays: 2.5 s plus 0.2 s for every byte of its UTF-8 text.
int hintDurationMs(std::string_view hint);

// How long after leaving a label whose hint was up the next label still shows its hint at once:
// the time Windows gives a tooltip to reappear (a fifth of the initial delay).
inline constexpr int kHintGraceMs = 100;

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
  // Until when a label reached from the one whose hint just went shows its hint at once.
  std::optional<Millis> m_graceEnds;
};

// Where a hint of `size` whose wanted corner is `wanted` lies wholly inside `workArea`: moved left
// or up as far as needed, and never past the area's left or top edge.
Point keepOnScreen(Point wanted, Size size, Rect workArea);

}  // namespace fp
