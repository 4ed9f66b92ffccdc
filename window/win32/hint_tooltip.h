#pragma once

// The one tooltip that shows the door hints where and for as long as the surface model says. It
// is made with the first hint: most runs never show one, and loading the common controls costs
// start-up time.

#include <windows.h>

#include <optional>
#include <string>

#include "hint_rules.h"

namespace fp::win32 {

// The tooltip's one tool, registered for the calendar window.
inline constexpr UINT_PTR kHintToolId = 1;

class HintTooltip {
 public:
  HintTooltip() = default;
  HintTooltip(const HintTooltip&) = delete;
  HintTooltip& operator=(const HintTooltip&) = delete;
  ~HintTooltip();

  // The calendar window, which owns the tooltip.
  void setOwner(HWND owner) { m_owner = owner; }

  // Shows `hint`, kept wholly on the work area of its monitor, or hides the tooltip.
  void show(const std::optional<ShownHint>& hint);

  // Null until the first hint.
  HWND window() const { return m_tooltip; }
  // The text of the hint showing now, as UTF-8; empty while none shows.
  const std::string& text() const { return m_text; }

 private:
  bool create();

  HWND m_owner = nullptr;
  HWND m_tooltip = nullptr;
  std::wstring m_wideText;
  std::string m_text;
};

}  // namespace fp::win32
