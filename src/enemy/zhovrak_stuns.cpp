// The scenery striking back: a tomato, a crow or a fish flies at the viewer and splats on the screen,
// and the heroine can do nothing until the splat has faded.
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/type_registry.h"
#include "presentation/camera_acc.h"

namespace zh {

// One stun: the pair of methods, the objects it moves and how it flies.
struct Zhovrak::SceneryStun {
  const char* start;
  const char* arrive;
  ObjectRef Zhovrak::*flying;
  Ref<Sprite> Zhovrak::*splat;
  ObjectRef Zhovrak::*perch;  // the crow sits in the scenery while it does not fly; null for the others
  double flight;              // seconds, and the delay of the arrival
  double flightScale;
  Vec3 rest;  // where the flying object waits for the next stun
  double restScale;
  bool slides;  // the splat slides down the screen as it fades
};

namespace {

constexpr double kFade = 2;
constexpr double kSlideToY = -5;
constexpr double kSplatZ = -8.9;

constexpr Zhovrak::SceneryStun kStuns[] = {
    {"FieldStunTomat",
     "ObjectsArrivedTomato",
     &Zhovrak::stunFieldTomatFl,
     &Zhovrak::stunFieldTomatScr,
     nullptr,
     0.3,
     2,
     {4.81, 1.21, -8.9},
     0.1,
     true},
    {"FieldStunCrow",
     "ObjectsArrivedCrow",
     &Zhovrak::stunFieldCrowFl,
     &Zhovrak::stunFieldCrowScr,
     &Zhovrak::stunFieldCrowInit,
     1,
     5,
     {1.29, 2.86, -8.9},
     1,
     false},
    {"LakeStunFish",
     "ObjectsArrivedFish",
     &Zhovrak::stunLakeFishFl,
     &Zhovrak::stunLakeFishScr,
     nullptr,
     0.5,
     3,
     {5.67, -0.1, -8.9},
     0.5,
     true},
};

const Zhovrak::SceneryStun& Tomato() { return kStuns[0]; }
const Zhovrak::SceneryStun& Crow() { return kStuns[1]; }
const Zhovrak::SceneryStun& Fish() { return kStuns[2]; }

}  // namespace

void Zhovrak::DescribeStuns(TypeBuilder<Zhovrak>& t) {
  t.Family(kStunFamily, kStuns,
           {{"start", &SceneryStun::start, &Zhovrak::StartStun},
            {"arrive", &SceneryStun::arrive, &Zhovrak::ArriveStun}});
}

void Zhovrak::FieldStunTomat() { StartStun(Tomato()); }
void Zhovrak::FieldStunCrow() { StartStun(Crow()); }
void Zhovrak::LakeStunFish() { StartStun(Fish()); }
void Zhovrak::ObjectsArrivedTomato() { ArriveStun(Tomato()); }
void Zhovrak::ObjectsArrivedCrow() { ArriveStun(Crow()); }
void Zhovrak::ObjectsArrivedFish() { ArriveStun(Fish()); }

double Zhovrak::CameraX() const {
  return main && main->mainCamera ? main->mainCamera->object().Position().x : 0.0;
}

void Zhovrak::StartStun(const SceneryStun& s) {
  TamsaActivation(false);
  if (s.perch) SetObjectActive(this->*s.perch, false);
  ++stunsFlying_;
  if (SceneObject* fl = (this->*s.flying).get()) {
    fl->SetActive(true);
    Vec3 to = fl->Position();
    to.x = CameraX();
    to.y = 0;
    scene().tweens().MoveTo(*fl, to, AXIS_XY, {.time = s.flight, .ease = ease::Linear, .world = true});
    scene().tweens().ScaleTo(*fl, {s.flightScale, s.flightScale, 1}, AXIS_XY,
                             {.time = s.flight, .ease = ease::Linear});
  } else {
    Log::Once(std::string("zhovrak:stun:") + s.start,
              std::string("*** Zhovrak.") + s.start + ": nothing to fly");
  }
  Invoke(s.arrive, s.flight);
}

void Zhovrak::PutBack(const SceneryStun& s) {
  SceneObject* fl = (this->*s.flying).get();
  if (!fl) return;
  scene().tweens().StopAll(*fl);
  fl->SetPosition(s.rest);
  fl->localScale = {s.restScale, s.restScale, 1};
  fl->SetActive(false);
}

void Zhovrak::ArriveStun(const SceneryStun& s) {
  if (stunsFlying_ > 0) --stunsFlying_;
  PutBack(s);
  Ref<Sprite> splat = this->*s.splat;
  if (!splat) {
    // Nothing to fade: the heroine gets her hands back at once.
    if (s.perch) SetObjectActive(this->*s.perch, true);
    if (stunsFlying_ == 0 && !fading_) TamsaActivation(true);
    return;
  }
  SceneObject& so = splat->object();
  // A splat still fading from the stun before stops where it is; its end never comes.
  scene().tweens().StopAll(so);
  so.SetActive(true);
  // Where the camera looks, which is where the thing flew: the tilt is off, so it stays in view.
  so.SetPosition({CameraX(), 0, kSplatZ});
  splat->color.a = 1;
  if (s.slides) {
    Vec3 down = so.Position();
    down.y = kSlideToY;
    scene().tweens().MoveTo(so, down, AXIS_Y, {.time = kFade, .ease = ease::Linear, .world = true});
  }
  const unsigned fade = ++fadesStarted_;
  fading_ = true;
  ObjectRef perch = s.perch ? this->*s.perch : ObjectRef();
  scene().tweens().Value(so, 1, 0,
                         {.time = kFade,
                          .ease = ease::Linear,
                          .onUpdate =
                              [splat](double v) {
                                if (splat) splat->color.a = v;
                              },
                          .onComplete =
                              [this, splat, perch, fade] {
                                SetObjectActive(perch, true);
                                if (splat) splat->object().SetActive(false);
                                // Only the newest fade gives the weapons back, and not while
                                // something else is still on its way to the screen.
                                if (fade != fadesStarted_) return;
                                fading_ = false;
                                if (stunsFlying_ == 0) EndStun();
                              },
                          .owner = Handle()});
}

void Zhovrak::EndStun() {
  TamsaActivation(true);
  // A stun that began before the duel ends in it: the duel's camera stays put.
  if (MainGame::isBlue && main && main->mainCamera)
    if (auto* tilt = main->mainCamera->object().GetComponent<CameraAcc>()) tilt->SetEnabled(false);
}

void Zhovrak::SettleStuns() {
  // Switched off mid-flight (the win, the duel, a restart): the arrival calls are gone with the rest,
  // so nothing would land and the weapons would stay off.
  if (stunsFlying_ == 0) return;
  stunsFlying_ = 0;
  for (const SceneryStun& s : kStuns) {
    SceneObject* fl = (this->*s.flying).get();
    if (!fl || !fl->activeSelf()) continue;
    PutBack(s);
    if (s.perch && !((this->*s.splat) && (this->*s.splat)->object().activeSelf()))
      SetObjectActive(this->*s.perch, true);
  }
  if (!fading_) EndStun();
}

}  // namespace zh
