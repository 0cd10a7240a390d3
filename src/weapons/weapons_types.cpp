// Registers the weapons components with the engine's type table.
#include "fight/main_game.h"
#include "platform/type_registry.h"
#include "weapons/punch.h"

namespace zh {

// Ties the names used in data and scripts to the members of Punch. A name is looked up as text, so
// changing a string here cuts off whatever refers to it, while the compiler notices nothing.
void RegisterWeaponTypes(TypeRegistry& reg) {
  // Field entries belong to one Punch, Static entries are shared by all of them. A static is known
  // by type and name together, as in "Punch.numberOfPunches", and ResetStatics can put back just
  // those that are registered.
  reg.Register<Punch>("Punch")
      .Field("main", &Punch::main)
      .Field("damage", &Punch::damage)
      .Field("punchType", &Punch::punchType)
      .Field("nameInPP", &Punch::nameInPP)
      .Field("anim", &Punch::anim)
      .Field("objOnScene", &Punch::objOnScene)
      .Field("punchSFX", &Punch::punchSFX)
      .Field("pickSFX", &Punch::pickSFX)
      .Field("sfx", &Punch::sfx)
      .Method("FistPunch", &Punch::FistPunch)
      .Method("GlovePunch", &Punch::GlovePunch)
      .Method("BattledorePunch", &Punch::BattledorePunch)
      .Method("MopPunch", &Punch::MopPunch)
      .Method("ActivateCollider", &Punch::ActivateCollider)
      .Method("ActivateFight", &Punch::ActivateFight)
      .Method("PlayGloveAnim", &Punch::PlayGloveAnim)
      .Method("SetAsWeapon", &Punch::SetAsWeapon)
      .Method("SetAsObject", &Punch::SetAsObject)
      .Static("canFight", &Punch::canFight)
      .Static("strengthInd", &Punch::strengthInd)
      .Static("timeForPunch", &Punch::timeForPunch)
      .Static("numberOfPunches", &Punch::numberOfPunches)
      .Static("delayForRest", &Punch::delayForRest);
}

}  // namespace zh
