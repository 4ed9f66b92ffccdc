#pragma once

// A window for the calendar surface in tests, and its clock: they carry out nothing and write down
// everything the surface asks of them.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calendar_surface.h"
#include "tick_clock.h"

namespace fp::test {

class RecordingHost : public SurfaceHost {
 public:
  void repaintArea(Rect area) override { repainted.push_back(area); }
  void showHint(const std::optional<ShownHint>& shown) override { hint = shown; }
  void showHintsChecked(bool checked) override { hintsChecked = checked; }
  void showInformationBox(const std::string& caption, const std::string& text) override {
    information = {caption, text};
  }
  void closeCalendarWindow() override { closed = true; }
  void selectMenuBar() override { ++menuBarSelections; }
  void accessibleChanged(int element, AccessibleChange change) override {
    announced.emplace_back(element, change);
  }

  std::vector<Rect> repainted;
  std::optional<ShownHint> hint;
  bool hintsChecked = true;
  std::optional<std::pair<std::string, std::string>> information;  // the last: caption, text
  bool closed = false;
  int menuBarSelections = 0;
  std::vector<std::pair<int, AccessibleChange>> announced;
};

// The test sets the time by hand and runs the surface's tick itself, when it chooses.
class RecordingClock : public TickClock {
 public:
  Millis now() const override { return time; }
  void requestTick(std::optional<Millis> delay, std::function<void()> tick) override {
    tickDelay = tick ? delay : std::nullopt;
  }

  Millis time{100000};
  // The delay of the tick the surface last asked for; none when it asks for none.
  std::optional<Millis> tickDelay;
};

}  // namespace fp::test
