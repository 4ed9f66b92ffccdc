#pragma once

// The calendar's modal boxes: the information boxes of the Help menu and the error report. A
// standard message box cannot give the report its "&OK"/"Abort" pair, so both are small dialogs
// built from an in-memory template, which brings modality, Esc, the default button and scaling.

#include <windows.h>

#include <string>

#include "error_policy.h"

namespace fp::win32 {

// Control identifiers, for the window tests as much as for the dialogs.
inline constexpr int kDialogTextId = 100;
inline constexpr int kDialogIconId = 101;

// Caption and text as given, the system's information icon, one "&OK" button. Enter, Space, Esc
// and the close box all end it.
void informationBox(HWND owner, const std::string& caption, const std::string& text);

// The error report: an error icon, errorReportText(message), "&OK" (default; Esc and the close box
// answer the same) and "Abort".
ErrorAnswer showErrorReport(HWND owner, const std::string& caption, const std::string& message);

}  // namespace fp::win32
