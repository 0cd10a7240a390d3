// Zhovrak's reactions to the super weapons and the scenery stuns: not played yet, only noted.
#include <string>

#include "enemy/zhovrak.h"
#include "platform/log.h"

namespace zh {

namespace {

void NotYet(const char* what) {
  Log::Once(std::string("zhovrak:todo:") + what, std::string("Zhovrak.") + what + ": not played yet");
}

}  // namespace

void Zhovrak::StopForSuper() { NotYet("StopForSuper"); }
void Zhovrak::LianiAnimationStart() { NotYet("LianiAnimationStart"); }
void Zhovrak::LianiAnimationEnd() { NotYet("LianiAnimationEnd"); }
void Zhovrak::LightningAnimationStart() { NotYet("LightningAnimationStart"); }
void Zhovrak::LightningAnim() { NotYet("LightningAnim"); }
void Zhovrak::LightningAnimationEnd() { NotYet("LightningAnimationEnd"); }
void Zhovrak::FrozenAnimationStart() { NotYet("FrozenAnimationStart"); }
void Zhovrak::FrozenAnimationEnd() { NotYet("FrozenAnimationEnd"); }
void Zhovrak::WebAnimationEnd() {}
void Zhovrak::RocketAnimationStart() { NotYet("RocketAnimationStart"); }
void Zhovrak::RocketAnimationEnd() { NotYet("RocketAnimationEnd"); }
void Zhovrak::NapalmAnimationStart() { NotYet("NapalmAnimationStart"); }

void Zhovrak::FieldStunTomat() { NotYet("FieldStunTomat"); }
void Zhovrak::FieldStunCrow() { NotYet("FieldStunCrow"); }
void Zhovrak::LakeStunFish() { NotYet("LakeStunFish"); }
void Zhovrak::ObjectsArrivedTomato() { NotYet("ObjectsArrivedTomato"); }
void Zhovrak::ObjectsArrivedCrow() { NotYet("ObjectsArrivedCrow"); }
void Zhovrak::ObjectsArrivedFish() { NotYet("ObjectsArrivedFish"); }

}  // namespace zh
