#pragma once

// Something for each of the 24 doors, reached by the door's number: `circles[5]` is door 5's. Every
// table of the program that holds one entry per door is one of these, so no index is ever shifted
// by one and no cast stands between a door and its entry.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "door_rules.h"

namespace fp {

template <typename T>
class PerDoor {
 public:
  constexpr PerDoor() = default;

  static constexpr PerDoor filledWith(const T& value) {
    PerDoor filled;
    filled.m_items.fill(value);
    return filled;
  }

  constexpr T& operator[](int door) { return m_items[static_cast<std::size_t>(door - 1)]; }
  constexpr const T& operator[](int door) const {
    return m_items[static_cast<std::size_t>(door - 1)];
  }
  // A count from zero is no door number: the compiler refuses it rather than shift it silently.
  T& operator[](std::size_t) = delete;
  const T& operator[](std::size_t) const = delete;

  // Door `door`'s entry, where `door` may come from outside and need not be a door at all.
  const T& at(int door) const {
    if (door < 1 || door > kDoorCount) {
      throw std::out_of_range("no door " + std::to_string(door));
    }
    return (*this)[door];
  }

  // Door 1's entry first.
  constexpr auto begin() { return m_items.begin(); }
  constexpr auto end() { return m_items.end(); }
  constexpr auto begin() const { return m_items.begin(); }
  constexpr auto end() const { return m_items.end(); }
  static constexpr std::size_t size() { return kDoorCount; }

  bool operator==(const PerDoor&) const = default;

 private:
  std::array<T, kDoorCount> m_items{};
};

}  // namespace fp
