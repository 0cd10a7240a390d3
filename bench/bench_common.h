// A plain timing harness for the benchmarks: each prints its figures and the
// target next to them; --quick runs a short version for CI.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace zh::bench {

inline bool Quick(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--quick") == 0) return true;
  return false;
}

inline double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline void Figure(const std::string& what, double value, const char* unit, double target,
                   bool lowerIsBetter = true) {
  bool ok = lowerIsBetter ? value <= target : value >= target;
  std::printf("%-48s %12.2f %-6s (target %s %.0f %s) %s\n", what.c_str(), value, unit,
              lowerIsBetter ? "<=" : ">=", target, unit, ok ? "ok" : "MISSED");
}

}  // namespace zh::bench
