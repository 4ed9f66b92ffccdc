#pragma once

// Runs the registered benchmarks and then prints each measured figure beside its floor: the ratio
// of the two median wall times and the goal it is held to. Nothing here fails a build: the figures
// are for people to read.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace fp::bench {

struct RatioGoal {
  std::string measured;
  std::string floor;
  double goal;
};

class TimeCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
        m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& times() const { return m_times; }

 private:
  std::map<std::string, double> m_times;
};

inline int runWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals) {
  benchmark::Initialize(&argc, argv);
  TimeCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("\n%-32s %-34s %8s %6s\n", "measured", "floor", "ratio", "goal");
  for (const RatioGoal& goal : goals) {
    const auto measured = collector.times().find(goal.measured);
    const auto floor = collector.times().find(goal.floor);
    if (measured == collector.times().end() || floor == collector.times().end()) {
      continue;
    }
    const double ratio = measured->second / floor->second;
    std::printf("%-32s %-34s %8.3f %6.2f %s\n", goal.measured.c_str(), goal.floor.c_str(), ratio,
                goal.goal, ratio <= goal.goal ? "met" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace fp::bench
