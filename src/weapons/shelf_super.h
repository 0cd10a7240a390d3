// The super-weapon shelf (minimal for now: what the fight controller shows and hides).
#pragma once

#include "platform/component.h"
#include "platform/object_ref.h"

namespace zh {

class MainGame;

class ShelfSuper : public Component {
 public:
  static void Describe(TypeBuilder<ShelfSuper>& t);

  Ref<MainGame> mainGame;
  ObjectRef fist;
  bool isOpen = false;  // state

  void OnEnable() override { isOpen = false; }
};

}  // namespace zh
