// A 2D picture drawn at its object's position: sprite name, colour, order.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace zh {

class Sprite : public Component {
 public:
  static void Describe(TypeBuilder<Sprite>& t);

  std::string sprite;  // art name: assets/art/<name>.svg (or .png)
  Color color;
  int sortingOrder = 0;  // higher is drawn on top
  Vec2 size;             // world units; zero = the art's own size at 100 px a unit
  Vec2 pivot{0.5, 0.5};  // 0..1 within the picture, from its bottom-left
};

}  // namespace zh
