#include "app/game_types.h"

#include "platform/type_registry.h"

namespace zh {

void RegisterGame() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry& reg = Types();
  (void)reg;
}

}  // namespace zh
