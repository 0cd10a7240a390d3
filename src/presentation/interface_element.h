// Marks a part of the interface (a gauge, a button, a dialog): on every screen class it must show whole
// inside the camera's view, and what it offers to a finger must be fingertip-sized. The shipped-scene
// tests hold every marked object to that; the game itself only carries the mark.
#pragma once

#include "platform/component.h"

namespace zh {

class InterfaceElement : public Component {
 public:
  static void Describe(TypeBuilder<InterfaceElement>& t);

  // A dim or a cover inside a marked object, meant to reach past the screen's edges: it and its
  // children are left out.
  bool backdrop = false;
};

}  // namespace zh
