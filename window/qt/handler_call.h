#pragma once

// Runs the calendar's handlers from Qt's event dispatch. Qt's own code is built without exception
// support: an exception unwinding through it skips its bookkeeping (mouse button state, event
// copies), so an error is held here until Qt has finished the event, and the application reports
// it then (CalendarApplication::notify).

#include <exception>
#include <utility>

namespace fp {

// Hands an error that escaped a handler to the application.
void holdHandlerError(std::exception_ptr error);

template <class Handler>
void callHandler(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    holdHandlerError(std::current_exception());
  }
}

}  // namespace fp
