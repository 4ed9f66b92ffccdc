#pragma once

// A calendar view that only records what the controller asks of it: every decision of the window,
// observable with no window system at all. Used by the controller's tests and the door fuzzer.

#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar_view.h"
#include "door_hint_texts.h"
#include "door_rules.h"
#include "picture_decoder.h"

namespace fp::test {

struct Information {
  std::string caption;
  std::string text;
};

// What a window would show after the controller's requests. Nothing is shown until asked for,
// as in the real window: the panels start hidden, the background and labels visible.
class RecordingView : public CalendarView {
 public:
  struct Door {
    std::optional<std::uint32_t> colour;
    bool enabled = true;
    std::string hint;
    bool showsHint = false;
    bool visible = true;
  };

  void setCircleColour(int door, std::uint32_t colour) override { doors.at(door).colour = colour; }
  void setLabelState(int door, bool enabled, std::string_view hint) override {
    doors.at(door).enabled = enabled;
    doors.at(door).hint = hint;
  }
  void setLabelShowsHint(int door, bool show) override { doors.at(door).showsHint = show; }
  void setLabelVisible(int door, bool visible) override { doors.at(door).visible = visible; }
  void setHintsChecked(bool checked) override { hintsChecked = checked; }
  void setBackgroundVisible(bool visible) override { backgroundVisible = visible; }
  void showVerse(const std::vector<std::string>& lines) override {
    verseLines = lines;
    verseVisible = true;
  }
  void hideVerse() override {
    verseLines.clear();
    verseVisible = false;
  }
  void showPicture(DecodedPicture picture) override {
    pictureSize = {picture.width, picture.height};
    pictureVisible = true;
  }
  void hidePicture() override {
    pictureSize = {0, 0};
    pictureVisible = false;
  }
  void showInformation(const std::string& caption, const std::string& text) override {
    informations.push_back({caption, text});
  }
  void closeWindow() override { closed = true; }

  // One letter per door, door 1 first: L lime, Y yellow, R red, '-' unpainted; lower case for a
  // disabled label, '?' where the hint does not belong to the colour.
  std::string doorStates() const {
    std::string states;
    for (int door = 1; door <= kDoorCount; ++door) {
      const Door& d = doors.at(door);
      char letter = '-';
      std::string hint;
      if (d.colour == kLime) {
        letter = 'L';
        hint = kOpenedHint;
      } else if (d.colour == kYellow) {
        letter = 'Y';
        hint = kWaitingHint;
      } else if (d.colour == kRed) {
        letter = 'R';
        hint = kMissedHint;
      }
      if (d.colour && d.hint != hint) {
        letter = '?';
      }
      states += d.enabled ? letter : static_cast<char>(std::tolower(letter));
    }
    return states;
  }

  std::vector<int> hiddenLabels() const {
    std::vector<int> hidden;
    for (const auto& [door, d] : doors) {
      if (!d.visible) {
        hidden.push_back(door);
      }
    }
    return hidden;
  }

  std::map<int, Door> doors = [] {
    std::map<int, Door> all;
    for (int door = 1; door <= kDoorCount; ++door) {
      all[door] = Door{};
    }
    return all;
  }();
  bool hintsChecked = true;
  bool backgroundVisible = true;
  bool verseVisible = false;
  std::vector<std::string> verseLines;
  bool pictureVisible = false;
  std::pair<int, int> pictureSize{0, 0};
  std::vector<Information> informations;
  bool closed = false;
};

}  // namespace fp::test
