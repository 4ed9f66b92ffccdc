#pragma once

#include "door_rules.h"

namespace fp {

// Today's date on the computer's local wall clock (local time zone, not UTC).
CapturedDate localDate();

}  // namespace fp
