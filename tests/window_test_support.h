#pragma once

// What the window tests share: a calendar window in a fresh working directory with a date of the
// test's choosing, and a way to answer the modal message boxes it opens.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "door_circle.h"
#include "door_label.h"
#include "picture_view.h"
#include "temp_dir.h"
#include "tf_advent.h"
#include "verse_panel.h"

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

// Waits for the next modal message box, records it and presses the button with `answer` as its
// text (or sends `key` to it when `answer` is empty).
void answerNextMessageBox(SeenMessageBox& seen, const QString& answer,
                          Qt::Key key = Qt::Key_unknown);

class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  // Builds and shows the calendar as it starts on `date`.
  TfAdvent& start(CapturedDate date, int dpi = kDesignedDpi);

  DoorLabel* label(int door) const;
  DoorCircle* circle(int door) const;
  // The window creates its verse panel when it first shows a verse. Until then a hidden, empty
  // panel of the test's own stands in, so that looking at it finds what the user sees: none.
  VersePanel* edMess() const;
  bool hasCreatedVersePanel() const;
  PictureView* imPicture() const;
  PictureView* imBackground() const;

  // One letter per door, door 1 first: L lime, Y yellow, R red; lower case for a disabled label,
  // '?' where the hint does not belong to the colour.
  std::string doorStates() const;

  void doubleClick(int door) const;
  void place(const std::string& relative, const std::string& bytes) const;
  std::string path(const std::string& relative) const { return m_dir / relative; }

  TempDir m_dir;
  ScopedWorkingDirectory m_workingDirectory{m_dir.path()};
  std::unique_ptr<TfAdvent> m_window;

 private:
  mutable std::unique_ptr<VersePanel> m_absentVersePanel;
};

}  // namespace fp::test
