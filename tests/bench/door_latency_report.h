#pragma once

// What both windows' door latency benches measure and how they print it: the two doors, the
// figures of a set of runs, and one table of each opening beside its floor.

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "door_rules.h"

namespace fp::bench {

struct DoorCase {
  const char* name;
  int door;
  CapturedDate date;
  bool picture;
};

inline constexpr DoorCase kDoorCases[] = {{"verse door 5", 5, {5, 12}, false},
                                          {"picture door 3", 3, {3, 12}, true}};

struct Figures {
  double median;
  double largest;
};

inline Figures figuresOf(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const std::size_t middle = times.size() / 2;
  const double median =
      times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
  return {median, times.back()};
}

// Runs every door through `bench` (its floor(picture), firstOpenings(door) and reopenings(door))
// and prints the table under `heading`, a line saying what is measured.
template <class Bench>
void reportDoorLatency(Bench& bench, const char* heading) {
  std::printf("%s\n", heading);
  std::printf("%-16s %-12s %8s %8s %12s %7s\n", "door", "opening", "median", "largest",
              "floor median", "ratio");
  for (const DoorCase& c : kDoorCases) {
    const Figures floor = bench.floor(c.picture);
    const Figures first = bench.firstOpenings(c);
    const Figures again = bench.reopenings(c);
    for (const auto& [opening, figures] : {std::pair{"first", first}, std::pair{"again", again}}) {
      std::printf("%-16s %-12s %8.1f %8.1f %12.1f %7.2f\n", c.name, opening, figures.median,
                  figures.largest, floor.median, figures.median / floor.median);
    }
    std::printf("%-16s %-12s %8.1f %8.1f\n", c.name, "floor", floor.median, floor.largest);
    std::fflush(stdout);
  }
  std::printf("goal: median within 16 ms and within 1.5 times the floor\n");
  std::fflush(stdout);
}

}  // namespace fp::bench
