// A plain timing harness for the benchmarks: each prints its figures and the
// target next to them; --quick runs a short version for CI.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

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

// Runs a stage in a process of its own, so that what it measures (start-up, memory, a renderer that
// SDL starts once a process) is not coloured by the stages before it; true when the stage passed.
template <class F>
bool InChild(F&& stage) {
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    bool ok = stage();
    std::fflush(stdout);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zh::bench
