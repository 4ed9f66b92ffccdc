#include "hint_rules.h"

#include <algorithm>

namespace fp {

Point hintPosition(Point pointer) {
  constexpr int kGrid = 16;
  constexpr int kDrop = 25;
  // Rounded down also left of and above the main screen, where coordinates are negative.
  const auto down = [](int value) {
    return (value >= 0 ? value : value - (kGrid - 1)) / kGrid * kGrid;
  };
  return {down(pointer.x), down(pointer.y) + kDrop};
}

int hintDurationMs(std::string_view hint) {
  return 2500 + 200 * static_cast<int>(hint.size());
}

void HintRules::pointerAt(int door, Point screen, Millis now) {
  // Windows report the last position again when something appears or vanishes under a resting
  // pointer; that is no movement and must not wake a hint that a click just put away.
  const bool moved = !m_pointer || *m_pointer != screen || door != m_pointerDoor;
  const int previousDoor = m_pointerDoor;
  m_pointer = screen;
  m_pointerDoor = door;
  if (!moved) {
    return;
  }
  bool atOnce = false;
  if (m_shown) {
    if (door == m_shown->door) {
      return;  // moving on the same label keeps its hint up
    }
    hide();
    // Straight from a label whose hint is up, the next label's hint comes at once; the few
    // pixels of photograph between two labels are crossed within the grace.
    atOnce = true;
    m_graceEnds = now + Millis(kHintGraceMs);
  } else {
    atOnce = door != previousDoor && m_graceEnds && now <= *m_graceEnds;
  }
  if (door != 0) {
    m_graceEnds.reset();
  }
  if (door != 0 && atOnce && !m_hintText(door).empty()) {
    show(door, now);
    return;
  }
  if (door == 0) {
    m_restEnds.reset();
  } else {
    m_restEnds = now + Millis(kHintDelayMs);
  }
}

void HintRules::pointerLeft() {
  m_graceEnds.reset();
  m_pointer.reset();
  m_pointerDoor = 0;
  m_restEnds.reset();
  hide();
}

void HintRules::pressed() {
  m_graceEnds.reset();
  m_restEnds.reset();
  hide();
}

void HintRules::labelsChanged() {
  if (m_shown && m_hintText(m_shown->door) != m_shown->text) {
    hide();
  }
}

void HintRules::tick(Millis now) {
  if (m_shown && now >= m_shownUntil) {
    hide();
  }
  if (m_restEnds && now >= *m_restEnds) {
    m_restEnds.reset();
    if (m_pointerDoor != 0 && !m_hintText(m_pointerDoor).empty()) {
      show(m_pointerDoor, now);
    }
  }
}

std::optional<Millis> HintRules::nextDeadline() const {
  std::optional<Millis> next = m_restEnds;
  if (m_shown && (!next || m_shownUntil < *next)) {
    next = m_shownUntil;
  }
  return next;
}

void HintRules::show(int door, Millis now) {
  std::string text = m_hintText(door);
  m_shownUntil = now + Millis(hintDurationMs(text));
  m_shown = ShownHint{door, std::move(text), hintPosition(*m_pointer)};
}

void HintRules::hide() {
  m_shown.reset();
}

Point keepOnScreen(Point wanted, Size size, Rect workArea) {
  const int right = workArea.left + workArea.width;
  const int bottom = workArea.top + workArea.height;
  return {std::max(workArea.left, std::min(wanted.x, right - size.width)),
          std::max(workArea.top, std::min(wanted.y, bottom - size.height))};
}

}  // namespace fp
