// Zhovrak's reactions to the super weapons: not played yet, only noted.
#include <string>

#include "enemy/zhovrak.h"
#include "platform/log.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

void NotYet(const char* what) {
  Log::Once(std::string("zhovrak:todo:") + what, std::string("Zhovrak.") + what + ": not played yet");
}

}  // namespace

// The poses are rows of their table too (start, end and arrival methods, times,
// damage): once they are played, register them with Family() as the hiding places are.
void Zhovrak::DescribeSuperWeapons(TypeBuilder<Zhovrak>& t) {
  t.Method("StopForSuper", &Zhovrak::StopForSuper)
      .Method("LianiAnimationStart", &Zhovrak::LianiAnimationStart)
      .Method("LianiAnimationEnd", &Zhovrak::LianiAnimationEnd)
      .Method("LightningAnimationStart", &Zhovrak::LightningAnimationStart)
      .Method("LightningAnim", &Zhovrak::LightningAnim)
      .Method("LightningAnimationEnd", &Zhovrak::LightningAnimationEnd)
      .Method("FrozenAnimationStart", &Zhovrak::FrozenAnimationStart)
      .Method("FrozenAnimationEnd", &Zhovrak::FrozenAnimationEnd)
      .Method("WebAnimationEnd", &Zhovrak::WebAnimationEnd)
      .Method("RocketAnimationStart", &Zhovrak::RocketAnimationStart)
      .Method("RocketAnimationEnd", &Zhovrak::RocketAnimationEnd)
      .Method("NapalmAnimationStart", &Zhovrak::NapalmAnimationStart);
}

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

}  // namespace zh
