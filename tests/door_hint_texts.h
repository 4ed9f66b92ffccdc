#pragma once

// The three door hints as the user reads them, written out so that tests compare against the
// texts themselves rather than against what the code under test computes.

#include <string>

namespace fp::test {

inline const std::string kOpenedHint = "Klicken um zu schauen, was sich hinter dieser Tür befindet";
inline const std::string kWaitingHint = "Klicken um diese Tür zu öffnen";
inline const std::string kMissedHint = "Diese Tür kann leider nicht mehr geöffnet werden...";

// The hint that belongs to a circle's colour letter: L lime, Y yellow, R red.
inline const std::string& hintOfColour(char letter) {
  return letter == 'L' ? kOpenedHint : letter == 'Y' ? kWaitingHint : kMissedHint;
}

}  // namespace fp::test
