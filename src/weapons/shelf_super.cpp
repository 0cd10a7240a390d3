#include "weapons/shelf_super.h"

#include "fight/main_game.h"
#include "platform/type_registry.h"

namespace zh {

void ShelfSuper::Describe(TypeBuilder<ShelfSuper>& t) {
  t.Field("mainGame", &ShelfSuper::mainGame)
      .Field("fist", &ShelfSuper::fist)
      .Field("isOpen", &ShelfSuper::isOpen);
}

}  // namespace zh
