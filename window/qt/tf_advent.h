#pragma once

// The calendar window on Qt Widgets: the menu bar over one calendar area that paints the surface
// model. It hands the menu commands to the calendar controller and carries out what the surface
// asks of its host (repaints, hints, the tick timer, the check mark, dialogs, closing); every
// decision is the controller's or the surface's.

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

#include "calendar_surface.h"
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
  TfAdvent(DateSource today, ResolutionSource resolution, QWidget* parent = nullptr);
  // Builds the window for a screen of `dpi` pixels per inch, whatever the screen says.
  TfAdvent(DateSource today, int dpi, QWidget* parent = nullptr);
  ~TfAdvent() override;

  const CalendarController& controller() const { return m_surface.controller(); }
  CalendarSurface& surface() { return m_surface; }
  CalendarArea* calendarArea() const { return m_area; }
  // The tooltip that shows door hints; none until the first hint.
  QLabel* hintTip() const { return m_hintTip; }

  // SurfaceHost.
  void repaint(Rect area) override;
  void showHint(const std::optional<ShownHint>& hint) override;
  void tickAfter(std::optional<Millis> delay) override;
  void setHintsChecked(bool checked) override;
  void showInformation(const std::string& caption, const std::string& text) override;
  void closeWindow() override;
  void openMenu() override;
  void accessibleChanged(int element, AccessibleChange change) override;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void createMenu();
  void applyResolution();
  void applyLayout(const WindowLayout& layout);
  // Runs a controller handler from inside Qt's event delivery (see handler_call.h).
  void deliver(void (CalendarController::*handler)());

  CalendarSurface m_surface;
  ResolutionSource m_resolution;
  qreal m_appliedRatio = 0;  // Qt's device pixel ratio when the layout was last applied
  bool m_shown = false;
  CalendarArea* m_area = nullptr;
  QTimer m_tickTimer;
  QLabel* m_hintTip = nullptr;

  QMenu* mFile = nullptr;
  QAction* mFileExit = nullptr;
  QMenu* mSettings = nullptr;
  QAction* mSettingsHints = nullptr;
  QMenu* mHelp = nullptr;
  QAction* mHelpHelp = nullptr;
  QAction* mHelpAbout = nullptr;
};

// The one calendar window of the running program.
extern TfAdvent* fAdvent;

}  // namespace fp
