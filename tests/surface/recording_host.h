#pragma once

// A window for the calendar surface in tests: it carries out nothing and writes down everything
// the surface asks of it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calendar_surface.h"

namespace fp::test {

class RecordingHost : public SurfaceHost {
 public:
  void repaint(Rect area) override { repainted.push_back(area); }
  void showHint(const std::optional<ShownHint>& shown) override { hint = shown; }
  void tickAfter(std::optional<Millis> delay) override { tickDelay = delay; }
  void setHintsChecked(bool checked) override { hintsChecked = checked; }
  void showInformation(const std::string& caption, const std::string& text) override {
    information = {caption, text};
  }
  void closeWindow() override { closed = true; }
  void openMenu() override { ++menusOpened; }
  void accessibleChanged(int element, AccessibleChange change) override {
    announced.emplace_back(element, change);
  }

  std::vector<Rect> repainted;
  std::optional<ShownHint> hint;
  std::optional<Millis> tickDelay;
  bool hintsChecked = true;
  std::optional<std::pair<std::string, std::string>> information;  // the last: caption, text
  bool closed = false;
  int menusOpened = 0;
  std::vector<std::pair<int, AccessibleChange>> announced;
};

}  // namespace fp::test
