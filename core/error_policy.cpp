/*
 * Holds the first error until it is reported, and settles the exit code. After hold, the caller
 * reports, waits or arranges a report as told; takeReport then hands out the text and makes room
 * for the next error.
 */
#include "error_policy.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace fp {

namespace {

std::string messageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return caught.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace

ErrorPolicy::NextStep ErrorPolicy::hold(std::exception_ptr error, bool reportCanWait) {
  // A later error is dropped while one is held, so the report names the first.
  if (!m_heldError) {
    m_heldError = std::move(error);
  }
  if (!reportCanWait) {
    return NextStep::ReportNow;
  }
  if (m_reportArranged) {
    return NextStep::Wait;
  }
  m_reportArranged = true;
  return NextStep::ArrangeReport;
}

std::optional<std::string> ErrorPolicy::takeReport() {
  m_reportArranged = false;
  if (!m_heldError) {
    return std::nullopt;
  }
  // The exchange empties the slot, so the same error is not reported twice.
  return messageOf(std::exchange(m_heldError, nullptr));
}

void ErrorPolicy::mainWindowBuilt() {
  m_exitCode = kNormalExitCode;
}

void ErrorPolicy::mainWindowFailed() {
  m_exitCode = kNoWindowExitCode;
}

int ErrorPolicy::exitCode() const {
  return m_exitCode;
}

std::optional<int> ErrorPolicy::endAfter(ErrorAnswer answer) const {
  if (answer == ErrorAnswer::Abort) {
    // A window that could not be built keeps its own code.
    return m_exitCode == kNoWindowExitCode ? kNoWindowExitCode : kAbortExitCode;
  }
  return std::nullopt;
}

void endProgramAtOnce(int exitCode) {
  // _Exit runs no destructors or exit handlers, so buffered output is written out first.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

}  // namespace fp
