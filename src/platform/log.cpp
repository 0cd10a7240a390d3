/*
 * Keeps log lines and the keys already seen in one shared state, and echoes lines to stderr when
 * asked. Clear forgets the keys too, so Once can write them again.
 */
#include "platform/log.h"

#include <cstdio>
#include <unordered_set>

namespace zh {
namespace {

struct LogState {
  bool echo = false;
  std::vector<std::string> lines;
  std::unordered_set<std::string> onceKeys;
};

LogState& State() {
  // Built on first use, so logging works even during static initialisation.
  static LogState s;
  return s;
}

constexpr size_t kMaxLines = 20000;

}  // namespace

void Log::Write(std::string_view line) {
  auto& s = State();
  if (s.echo) {
    // The length is passed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
  // Dropping half at once keeps the costly shift rare.
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.emplace_back(line);
}

void Log::Once(std::string_view key, std::string_view line) {
  if (State().onceKeys.emplace(key).second) Write(line);
}

void Log::SetEcho(bool toStderr) { State().echo = toStderr; }
bool Log::Echo() { return State().echo; }
const std::vector<std::string>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view fragment) {
  for (const auto& l : State().lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() {
  State().lines.clear();
  State().onceKeys.clear();
}

}  // namespace zh
