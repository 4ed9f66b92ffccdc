#pragma once

// What the window tests share: a calendar window in a fresh working directory with a date of the
// test's choosing and a clock the test moves on, and a way to answer the modal message boxes it
// opens.

#include <QAccessible>
#include <QImage>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "calendar_area.h"
#include "manual_clock.h"
#include "temp_dir.h"
#include "tf_advent.h"

namespace fp::test {

// What a message box showed, recorded before it was answered.
struct SeenMessageBox {
  bool seen = false;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString defaultButton;
  QString escapeButton;
  bool modal = false;
  QWidget* owner = nullptr;
};

// Waits for the next modal message box, records it in `seen` and answers it with `answer`. The
// returned watch stops waiting when deleted; it ends by itself once it has answered.
QTimer* answerNextMessageBox(SeenMessageBox& seen, std::function<void(QMessageBox&)> answer);
// ... by clicking the button with `answer` as its text, or sending `key` when `answer` is empty.
QTimer* answerNextMessageBox(SeenMessageBox& seen, const QString& answer,
                             Qt::Key key = Qt::Key_unknown);

class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  // Builds and shows the calendar as it starts on `date`.
  TfAdvent& start(CapturedDate date, int dpi = kDesignedDpi);

  CalendarArea* area() const { return m_window->calendarArea(); }
  const SurfaceState& shown() const { return m_window->surface().state(); }
  const WindowLayout& layout() const { return m_window->surface().layout(); }
  std::uint32_t circleColour(int door) const;
  QStringList verseLines() const;
  // The middle of a door's label and of the verse panel, in the area.
  QPoint labelCentre(int door) const;
  QPoint verseCentre() const;

  // One letter per door, door 1 first: L lime, Y yellow, R red; lower case for a disabled label,
  // '?' where the hint does not belong to the colour.
  std::string doorStates() const;

  // Two quick clicks as the window system sends them: press, release, the second press as a
  // double-click, release.
  void doubleClickAt(QPoint at) const;
  void doubleClick(int door) const { doubleClickAt(labelCentre(door)); }
  void clickAt(QPoint at) const;
  // A key pressed and released as the window system delivers it: to the window, which hands it
  // to whatever has the keyboard focus.
  void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
  // The area and one of its elements (accessible_model.h numbering) as a screen reader finds them.
  QAccessibleInterface* calendarReader() const;
  QAccessibleInterface* reader(int element) const;
  // The area as it is painted now.
  QImage grabArea() const;

  void place(const std::string& relative, const std::string& bytes) const;
  std::string path(const std::string& relative) const { return m_dir / relative; }

  TempDir m_dir;
  ScopedWorkingDirectory m_workingDirectory{m_dir.path()};
  std::unique_ptr<TfAdvent> m_window;
};

}  // namespace fp::test
