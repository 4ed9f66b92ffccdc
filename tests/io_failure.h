#pragma once

// What a file operation that must fail failed with.

#include <string>

#include "io_error.h"

namespace fp::test {

// The IoError code, or 0 when the operation did not fail.
template <typename Operation>
int failureCode(Operation operation) {
  try {
    operation();
  } catch (const IoError& error) {
    return error.code();
  }
  return 0;
}

// "code message" as the user's error report would show them, or "no error".
template <typename Operation>
std::string failureOf(Operation operation) {
  try {
    operation();
  } catch (const IoError& error) {
    return std::to_string(error.code()) + " " + error.what();
  }
  return "no error";
}

}  // namespace fp::test
