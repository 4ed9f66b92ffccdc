#include "local_date.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <ctime>
#endif

namespace fp {

#ifdef _WIN32

// The system's own zone. The C library would follow a TZ variable instead, which it reads in a
// format of its own: the Olson names that Unix-like shells on Windows set come out as UTC.
CapturedDate localDate() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return {now.wDay, now.wMonth};
}

#else

// TZ is the system's own way of choosing the zone here.
CapturedDate localDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<std::uint16_t>(local.tm_mday), static_cast<std::uint16_t>(local.tm_mon + 1)};
}

#endif

}  // namespace fp
