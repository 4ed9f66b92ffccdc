// The behaviour table on the calendar controller with a view that only records: every decision,
// with no window at all.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>

#include "behaviour_driver.h"
#include "calendar_controller.h"
#include "recording_view.h"

namespace fp::test {
namespace {

class RecordingDriver : public BehaviourDriver {
 public:
  void start(CapturedDate date) override {
    m_view = std::make_unique<RecordingView>();
    m_controller = std::make_unique<CalendarController>(*m_view, [date] { return date; });
    m_controller->FormCreate();
  }

  std::optional<ShownDialog> act(UserAction action, int door, bool) override {
    const std::size_t informationsBefore = m_view->informations.size();
    try {
      switch (action) {
        case UserAction::DoubleClickDoor:
          // A disabled or hidden label takes no double-click.
          if (m_view->doors.at(door).enabled && m_view->doors.at(door).visible) {
            m_controller->stDoorDblClick(door);
          }
          break;
        case UserAction::ClickVersePanel:
          if (m_view->verseVisible) {
            m_controller->edMessClick();
          }
          break;
        case UserAction::ClickPicturePanel:
          if (m_view->pictureVisible) {
            m_controller->imPictureClick();
          }
          break;
        case UserAction::SwitchHints:
          m_controller->mSettingsHintsClick();
          break;
        case UserAction::ShowHelp:
          m_controller->mHelpHelpClick();
          break;
        case UserAction::ShowAbout:
          m_controller->mHelpAboutClick();
          break;
        case UserAction::Leave:
          m_controller->mFileExitClick();
          break;
      }
    } catch (const std::exception& error) {
      return ShownDialog{ShownDialog::Kind::ErrorReport, "", error.what()};
    }
    if (m_view->informations.size() > informationsBefore) {
      const Information& shown = m_view->informations.back();
      return ShownDialog{ShownDialog::Kind::Information, shown.caption, shown.text};
    }
    return std::nullopt;
  }

  void stop() override {
    m_controller.reset();
    m_view.reset();
  }

  std::string doorStates() override { return m_view->doorStates(); }
  std::vector<bool> labelsVisible() override {
    std::vector<bool> visible;
    for (int door = 1; door <= kDoorCount; ++door) {
      visible.push_back(m_view->doors.at(door).visible);
    }
    return visible;
  }
  std::vector<bool> hintSwitches() override {
    std::vector<bool> switches;
    for (int door = 1; door <= kDoorCount; ++door) {
      switches.push_back(m_view->doors.at(door).showsHint);
    }
    return switches;
  }
  bool hintsChecked() override { return m_view->hintsChecked; }
  bool backgroundShown() override { return m_view->backgroundVisible; }
  std::optional<std::vector<std::string>> verse() override {
    if (!m_view->verseVisible) {
      return std::nullopt;
    }
    return m_view->verseLines;
  }
  std::optional<std::pair<int, int>> pictureSize() override {
    if (!m_view->pictureVisible) {
      return std::nullopt;
    }
    return m_view->pictureSize;
  }
  bool closed() override { return m_view->closed; }
  bool reportsErrorsInADialog() const override { return false; }

 private:
  std::unique_ptr<RecordingView> m_view;
  std::unique_ptr<CalendarController> m_controller;
};

TEST(BehaviourTable, RecordingView) {
  RecordingDriver driver;
  runBehaviourTable(driver);
}

}  // namespace
}  // namespace fp::test
