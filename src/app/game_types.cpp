#include "app/game_types.h"

#include "platform/type_registry.h"

namespace zh {

void RegisterFightTypes(TypeRegistry& reg);
void RegisterEnemyTypes(TypeRegistry& reg);
void RegisterWeaponTypes(TypeRegistry& reg);
void RegisterDialogTypes(TypeRegistry& reg);

void RegisterGame() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry& reg = Types();
  // Bases before the types derived from them.
  RegisterFightTypes(reg);
  RegisterDialogTypes(reg);
  RegisterEnemyTypes(reg);
  RegisterWeaponTypes(reg);
}

}  // namespace zh
