// A line (or lines) of text drawn at its object's position.
#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace zh {

enum class TextAlign { LEFT, CENTER, RIGHT };
template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAlign> {
  static constexpr std::array<const char*, 3> names{"left", "center", "right"};
};

class TextLabel : public Component {
 public:
  static void Describe(TypeBuilder<TextLabel>& t);

  std::string text;  // UTF-8
  Color color{0, 0, 0, 1};
  double size = 0.5;  // world units from the top of a line to the next
  TextAlign align = TextAlign::CENTER;
  int sortingOrder = 0;
  double maxWidth = 0;  // world units; wraps when set
  bool bold = false;
};

}  // namespace zh
