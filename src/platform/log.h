// Diagnostic log: lines go to stderr only when enabled (--log), and are kept
// in memory so tests can look for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zh {

class Log {
 public:
  static void Write(std::string_view line);
  // Writes the line only the first time this key is seen (missing resources).
  static void Once(std::string_view key, std::string_view line);

  static void SetEcho(bool toStderr);
  static bool Echo();
  // Lines written since the last Clear(); bounded so a long run cannot grow it without end.
  static const std::vector<std::string>& Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();
};

}  // namespace zh
