#pragma once

#include <string>

#include "error_policy.h"

class QWidget;

namespace fp {

// A modal information box owned by `owner` with a single "&OK" button.
void informationBox(QWidget* owner, const std::string& caption, const std::string& text);

// The error report: error icon, "&OK" (default, also Esc and the close box) and "Abort".
ErrorAnswer showErrorReport(QWidget* owner, const std::string& caption, const std::string& message);

}  // namespace fp
