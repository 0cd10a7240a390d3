// The small fight of the fight fixture with one thrown weapon: its icon in the strip, the item lying in
// the scene, the mark and flying templates, the path; a camera that can be panned by hand and a
// Zhovrak with a hit label and sparks.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "enemy/zhovrak.h"
#include "fight/fight_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/particle_system.h"
#include "platform/path.h"
#include "weapons/aim_position.h"
#include "weapons/dropped_items.h"
#include "weapons/flying_items.h"
#include "weapons/weapon_on_scene.h"

namespace zh::test {

// Sounds with names of their own, so that the order in which a hit plays them can be read back.
inline bool ThrownSounds() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(FixtureAssets()) / "sounds" / "test";
  for (const char* name : {"voice", "splat", "coin", "miss"}) {
    fs::path target = dir / (std::string(name) + ".wav");
    if (fs::exists(target)) continue;
    fs::path tmp = target.string() + "." + std::to_string(::getpid());
    fs::copy_file(dir / "hit.wav", tmp, fs::copy_options::overwrite_existing);
    fs::rename(tmp, target);
  }
  return true;
}

struct ThrownFixture {
  bool sounds = ThrownSounds();
  FightFixture f;
  SceneObject* camera = nullptr;
  SceneObject* icon = nullptr;
  SceneObject* shadow = nullptr;
  SceneObject* lying = nullptr;
  SceneObject* flyingTemplate = nullptr;
  SceneObject* label = nullptr;
  DroppedItems* item = nullptr;
  Zhovrak* z = nullptr;
  Path* path = nullptr;
  ParticleSystem* sparks = nullptr;

  static constexpr double kIconX = -6, kIconY = -4;

  // store: the item's store name; the store says it is bought, flies in speed seconds and hits for
  // damage.
  explicit ThrownFixture(int speed = 3, int damage = 5, const std::string& store = "Tapok") {
    Scene& s = *f.scene;
    Store& st = f.store();
    st.SetInt(store, 1);
    st.SetInt(store + "Speed", speed);
    st.SetInt(store + "Damage", damage);
    camera = s.Find("Main Camera");
    // The strip rides on the camera, as the HUD does in the fight scenes.
    f.strip->SetParent(camera);
    f.strip->localPosition = {0, 0, 5};
    z = f.mg->zhovrak.get();
    z->voicesMiss = {"test/miss"};

    label = s.CreateObject("Label", f.zhov);
    label->localPosition = {0, 1.5, -0.1};
    auto* labelSprite = label->AddComponent<Sprite>();
    labelSprite->color.a = 0;
    label->AddComponent<AudioSource>()->clip = "test/coin";
    z->label = RefTo(labelSprite);
    z->hitLabels = {"label_10", "label_20"};
    SceneObject* sparkObj = s.CreateObject("Sparks", f.zhov);
    sparks = sparkObj->AddComponent<ParticleSystem>();
    z->particles = RefTo(sparks);
    z->particles_self = RefTo(sparks);

    lying = s.CreateObject("Lying");
    lying->SetActive(false);
    lying->localPosition = {3, -3, 0};
    lying->AddComponent<BoxCollider>()->size = {1.5, 1.5, 0.2};
    lying->AddComponent<WeaponOnScene>()->nameInPlayerPrefs = store;
    lying->SetActive(true);

    shadow = s.CreateObject("Shadow", f.strip);
    shadow->localPosition = {kIconX, kIconY, 0.1};

    icon = s.CreateObject("Icon", f.strip);
    icon->SetActive(false);
    icon->localPosition = {kIconX, kIconY, 0};
    icon->AddComponent<BoxCollider>()->size = {1.5, 1.5, 0.2};
    item = icon->AddComponent<DroppedItems>();
    item->initPos = {kIconX, kIconY, 0};
    item->minY = -3;
    item->cooldownTime = 4;
    item->shadow = shadow->Ref();
    item->objectOnScene = lying->Ref();

    SceneObject* aim = s.CreateObject("Aim", icon);
    aim->SetActive(false);
    aim->AddComponent<Sprite>();
    aim->AddComponent<AimPosition>();
    item->aim = aim->Ref();

    flyingTemplate = s.CreateObject("Flying", icon);
    flyingTemplate->SetActive(false);
    flyingTemplate->AddComponent<Sprite>();
    flyingTemplate->AddComponent<BoxCollider>()->size = {1, 1, 0.2};
    auto* fi = flyingTemplate->AddComponent<FlyingItems>();
    fi->nameInPP = store;
    fi->indexes = {13, 33, 55};
    fi->pathName = "TestFlight";
    fi->SFXPath = "test/splat";
    fi->voicePath = {"test/voice"};
    item->droppedObject = flyingTemplate->Ref();

    SceneObject* pathObj = s.CreateObject("Path", icon);
    path = pathObj->AddComponent<Path>();
    path->pathName = "TestFlight";
    path->nodes = {{}, {}, {}};
    item->flightPath = RefTo(path);

    f.mg->farWeapons.push_back(RefTo(item));
  }

  Engine& engine() { return *f.engine; }
  Scene& scene() { return *f.scene; }
  void Run(double seconds) { f.Run(seconds); }
  const std::vector<std::string>& Played() {
    return static_cast<HeadlessBackend&>(engine().backend()).audio().played();
  }

  // A running fight with the item found and Zhovrak held where a test puts him.
  void StartWithItem() {
    f.Start();
    Tap(engine(), lying);
    ASSERT_TRUE(icon->activeSelf()) << "the tap picks the item up";
    Run(0.4);
    HoldZhovrak();
  }
  // His walk stopped, so a test places him; his collider stays on as in a walk.
  void HoldZhovrak() {
    z->StopRoutine(&Zhovrak::ZhovrakMove);
    scene().tweens().StopAll(z->object());
  }
  void PlaceZhovrak(int line, double x, double y) {
    Zhovrak::currentLine = line;
    z->object().SetPosition({x, y, DroppedItems::kFlightZ});
  }

  Vec2 Screen(double x, double y) { return engine().WorldToScreen({x, y, 0}); }
  // Finger down on the icon, along to world (x, y), up: a whole throw, a frame each.
  void Drag(double x, double y) {
    Vec2 at = engine().WorldToScreen(icon->Position());
    engine().input().PointerDown(at.x, at.y);
    engine().Frame();
    Vec2 to = Screen(x, y);
    engine().input().PointerMove(to.x, to.y);
    engine().Frame();
  }
  void Release() {
    Vec2 at = engine().input().pointer;
    engine().input().PointerUp(at.x, at.y);
    engine().Frame();
  }
  void Throw(double x, double y) {
    Drag(x, y);
    Release();
  }

  std::vector<FlyingItems*> Flights() {
    std::vector<FlyingItems*> out;
    for (FlyingItems* fi : scene().FindComponents<FlyingItems>())
      if (fi->IsLive() && !fi->object().destroyed()) out.push_back(fi);
    return out;
  }
  std::vector<AimPosition*> Marks() {
    std::vector<AimPosition*> out;
    for (AimPosition* a : scene().FindComponents<AimPosition>())
      if (a->IsLive() && !a->object().destroyed()) out.push_back(a);
    return out;
  }
};

}  // namespace zh::test
