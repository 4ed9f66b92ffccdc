#pragma once

// What the calendar controller asks of the client area it runs. The calendar surface
// (core/surface/calendar_surface.h) is that area for both windows, and tests put a recording view
// in its place; whatever carries these out decides nothing of the calendar's rules.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door_rules.h"
#include "per_door.h"
#include "picture_decoder.h"

namespace fp {

class CalendarView {
 public:
  virtual ~CalendarView() = default;

  // Door N's circle and number label, N = 1..24.
  virtual void setCircleColour(int door, std::uint32_t colour) = 0;
  virtual void setLabelState(int door, bool enabled, std::string_view hint) = 0;
  virtual void setLabelShowsHint(int door, bool show) = 0;
  virtual void setLabelVisible(int door, bool visible) = 0;

  // The check mark of "Hints anzeigen".
  virtual void setHintsChecked(bool checked) = 0;

  virtual void setBackgroundVisible(bool visible) = 0;

  // The verse panel made visible with exactly these lines, replacing what it showed.
  virtual void showVerse(const std::vector<std::string>& lines) = 0;
  // The verse panel emptied and hidden.
  virtual void hideVerse() = 0;

  // The picture panel made visible with this picture, replacing what it showed.
  virtual void showPicture(DecodedPicture picture) = 0;
  // The picture panel cleared and hidden.
  virtual void hidePicture() = 0;

  // A modal information box with one OK button, owned by the calendar window.
  virtual void showInformation(const std::string& caption, const std::string& text) = 0;

  // Closes the calendar window, which ends the program.
  virtual void closeWindow() = 0;

  // The controller has read today's date: at start, or again while running. `changed` when it
  // differed from the one before, and every door was presented anew.
  virtual void dateRead(bool changed) { (void)changed; }
};

// A door's circle (shDoorN) as the calendar's routines hand it around.
class DoorCircleRef {
 public:
  DoorCircleRef() = default;
  DoorCircleRef(CalendarView& view, int door) : m_view(&view), m_door(door) {}

  void setFillColour(std::uint32_t colour) const { m_view->setCircleColour(m_door, colour); }

 private:
  CalendarView* m_view = nullptr;
  int m_door = 0;
};

// A door's number label (stDoorN) as the calendar's routines hand it around.
class DoorLabelRef {
 public:
  DoorLabelRef() = default;
  DoorLabelRef(CalendarView& view, int door) : m_view(&view), m_door(door) {}

  void setState(bool enabled, std::string_view hint) const {
    m_view->setLabelState(m_door, enabled, hint);
  }
  void setShowHint(bool show) const { m_view->setLabelShowsHint(m_door, show); }
  void setVisible(bool visible) const { m_view->setLabelVisible(m_door, visible); }

 private:
  CalendarView* m_view = nullptr;
  int m_door = 0;
};

using DoorCircles = PerDoor<DoorCircleRef>;
using DoorLabels = PerDoor<DoorLabelRef>;

}  // namespace fp
