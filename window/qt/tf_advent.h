#pragma once

// The calendar window on Qt Widgets: the menu bar over one calendar area that paints the surface
// model. It hands the menu commands to the calendar controller and carries out what the surface
// asks of its host (repaints, hints, ticks of its clock, the check mark, dialogs, closing); every
// decision is the controller's or the surface's.

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "calendar_surface.h"
#include "system_clock.h"
#include "window_layout.h"

class QAction;
class QLabel;
class QMenu;

namespace fp {

class CalendarArea;

class TfAdvent : public QMainWindow, public SurfaceHost {
  Q_OBJECT

 public:
  // The layout's pixels per inch for the window as it is now; asked when the window is built, when
  // it is first shown and when it moves to another screen.
  using ResolutionSource = std::function<int(const QWidget& window)>;

  // Throws when the built-in background cannot be loaded: then there is no window.
  TfAdvent(DateSource today, ResolutionSource resolution,
           std::unique_ptr<TickClock> clock = std::make_unique<SystemClock>(),
           QWidget* parent = nullptr);
  // Builds the window for a screen of `dpi` pixels per inch, whatever the screen says.
  TfAdvent(DateSource today, int dpi,
           std::unique_ptr<TickClock> clock = std::make_unique<SystemClock>(),
           QWidget* parent = nullptr);
  ~TfAdvent() override;

  const CalendarController& controller() const { return m_surface.controller(); }
  CalendarSurface& surface() { return m_surface; }
  CalendarArea* calendarArea() const { return m_area; }
  // The tooltip that shows door hints; none until the first hint.
  QLabel* hintTip() const { return m_hintTip; }
  // The menu item that gives `command`.
  QAction* menuAction(MenuCommand command) const;

  // SurfaceHost.
  void repaintArea(Rect area) override;
  void showHint(const std::optional<ShownHint>& hint) override;
  void showHintsChecked(bool checked) override;
  void showInformationBox(const std::string& caption, const std::string& text) override;
  void closeCalendarWindow() override;
  void selectMenuBar() override;
  void accessibleChanged(int element, AccessibleChange change) override;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void createMenu();
  void applyResolution();
  void applyLayout(const WindowLayout& layout);

  std::unique_ptr<TickClock> m_clock;
  CalendarSurface m_surface;
  ResolutionSource m_resolution;
  qreal m_appliedRatio = 0;  // Qt's device pixel ratio when the layout was last applied
  bool m_shown = false;
  CalendarArea* m_area = nullptr;
  QLabel* m_hintTip = nullptr;

  // The items of kCalendarMenu, by command.
  std::map<MenuCommand, QAction*> m_menuActions;
};

// The one calendar window of the running program.
extern TfAdvent* fAdvent;

}  // namespace fp
