// The surface's clock: the one tick it asks for, when a hint is due to change or the day ends, and
// the local date followed as it changes.

#include "calendar_surface.h"

#include <algorithm>
#include <utility>

namespace fp {

void CalendarSurface::publishHint() {
  const std::optional<ShownHint>& shown = m_hints.shown();
  if (shown != m_publishedHint) {
    m_publishedHint = shown;
    m_host.showHint(shown);
  }
  std::optional<Millis> deadline = m_hints.nextDeadline();
  if (m_dayEnds) {
    deadline = deadline ? std::min(*deadline, *m_dayEnds) : *m_dayEnds;
  }
  if (deadline) {
    const Millis delay = *deadline - m_clock.now();
    m_clock.requestTick(delay > Millis(0) ? delay : Millis(0), [this] { tick(); });
  } else {
    m_clock.requestTick(std::nullopt, {});
  }
}

void CalendarSurface::tick() {
  if (m_dayEnds && m_clock.now() >= *m_dayEnds) {
    m_dayEnds.reset();
    m_controller.followLocalDate();
  }
  m_hints.tick(m_clock.now());
  publishHint();
}

void CalendarSurface::localDateMayHaveChanged() {
  m_controller.followLocalDate();
}

void CalendarSurface::dateRead(bool changed) {
  const std::optional<Millis> left = m_controller.dayLeft();
  m_dayEnds = left ? std::optional(m_clock.now() + *left) : std::nullopt;
  if (changed) {
    // A hint may tell of the day before; the next one waits its full rest.
    m_hints.pressed();
    if (m_refusedDoor != 0) {
      const int refused = std::exchange(m_refusedDoor, 0);
      m_refusal.clear();
      m_host.accessibleChanged(refused, AccessibleChange::Description);
    }
  }
  // Before any key the focus starts on today's door: a new day moves it there.
  if (m_focus == 0) {
    const int start = focusedElement();
    if (changed && start != m_startingFocus) {
      placeFocusMark();
      m_host.accessibleChanged(start, AccessibleChange::Focus);
    }
    m_startingFocus = start;
  }
  publishHint();
}

}  // namespace fp
