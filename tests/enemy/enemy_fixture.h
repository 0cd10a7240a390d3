// A small fight scene built in code around Zhovrak: three lines, his head and balloons, the
// fight controller (kept switched off so it starts no fight of its own), the alcohol bar and the camera.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "enemy/ballon.h"
#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/type_registry.h"
#include "presentation/camera_acc.h"

namespace zh::test {

// Pairs a component with the handle of the object that owns it. The component is dereferenced, so
// it must not be null.
template <class T>
Ref<T> RefTo(T* c) {
  return Ref<T>(c->object().Ref(), c);
}

// SetUp builds the whole scene, a test then adjusts it, and Start() hands it to the engine before
// frames are run. The raw pointers stay usable after that, because only ownership moves and the
// Scene itself stays where it is.
class EnemyTest : public ::testing::Test {
 protected:
  static constexpr double kSpeed = 0.5;

  Engine engine;
  // Holds the scene until Start() and is null afterwards, so later code goes through the raw
  // pointer below. Declared after the engine so that a scene never started is destroyed before the
  // engine it was built with.
  std::unique_ptr<Scene> owned;
  Scene* scene = nullptr;

  SceneObject* zhObj = nullptr;
  Zhovrak* zh = nullptr;
  Sprite* body = nullptr;
  SpriteAnimator* anim = nullptr;
  MeshCollider* collider = nullptr;
  AudioSource* walk = nullptr;
  SceneObject* headObj = nullptr;
  Head* head = nullptr;
  std::vector<SceneObject*> eyes, mouths, balloons;
  MainGame* main = nullptr;
  AlcoBar* alco = nullptr;
  SceneObject* cameraObj = nullptr;
  CameraAcc* tilt = nullptr;
  SceneObject* blue = nullptr;
  Sprite* pixel = nullptr;
  SceneObject* farContainer = nullptr;

  void SetUp() override {
    RegisterGame();
    // Static fields such as punchCount and alcoLevel outlive a test, so they are reset before
    // anything is built.
    Types().ResetStatics();
    Log::Clear();
    owned = std::make_unique<Scene>(engine, "EnemyTest");
    scene = owned.get();
    // Makes twelve clips, walk_0 to drink_2. The loop near the end of SetUp builds the same names
    // for the enemy's lists, so the two must stay in step.
    for (const char* kind : {"walk", "run", "hit", "drink"})
      for (int role = 0; role < 3; ++role)
        scene->AddClip({std::string(kind) + "_" + std::to_string(role), {"frame_a", "frame_b"}, 10, true});

    SceneObject* mainObj = scene->CreateObject("Main");
    // Goes inactive before MainGame is attached, so the controller is never on an active object.
    mainObj->SetActive(false);
    main = mainObj->AddComponent<MainGame>();
    SceneObject* alcoObj = scene->CreateObject("AlcoBar");
    alco = alcoObj->AddComponent<AlcoBar>();
    main->alcoBar = RefTo(alco);
    cameraObj = scene->CreateObject("Main Camera");
    cameraObj->localPosition = {3, 0, -10};
    main->mainCamera = RefTo(cameraObj->AddComponent<Camera>());
    tilt = cameraObj->AddComponent<CameraAcc>();
    farContainer = scene->CreateObject("FarWeapons");
    main->farWeaponsContainer = farContainer->Ref();

    blue = scene->CreateObject("BlueZhovrak");
    blue->SetActive(false);
    SceneObject* pixelObj = scene->CreateObject("PixelForFight");
    pixel = pixelObj->AddComponent<Sprite>();
    pixelObj->SetActive(false);

    zhObj = scene->CreateObject("Zhovrak");
    body = zhObj->AddComponent<Sprite>();
    anim = zhObj->AddComponent<SpriteAnimator>();
    collider = zhObj->AddComponent<MeshCollider>();
    collider->size = {1, 2, 0.2};
    zhObj->AddComponent<AudioSource>();

    headObj = scene->CreateObject("Head", zhObj);
    headObj->localPosition = {0, 1, 0};
    headObj->AddComponent<Sprite>();
    head = headObj->AddComponent<Head>();
    // Equals the local y set above, so the head's resting height agrees with where it is placed.
    head->initY = 1;
    for (int i = 0; i < 3; ++i) {
      SceneObject* e = scene->CreateObject("eye" + std::to_string(i), headObj);
      e->AddComponent<Sprite>();
      eyes.push_back(e);
      // Each frame is kept twice under the same index: a raw pointer for the test to watch and a
      // Ref for the head to switch.
      head->eyes.push_back(e->Ref());
      SceneObject* m = scene->CreateObject("mouth" + std::to_string(i), headObj);
      m->AddComponent<Sprite>();
      mouths.push_back(m);
      head->mouths.push_back(m->Ref());
    }

    SceneObject* walkObj = scene->CreateObject("WalkSFX", zhObj);
    walk = walkObj->AddComponent<AudioSource>();

    zh = zhObj->AddComponent<Zhovrak>();
    for (int i = 0; i < 3; ++i) {
      SceneObject* b = scene->CreateObject("ballon" + std::to_string(i), zhObj);
      b->AddComponent<Sprite>();
      b->AddComponent<Ballon>();
      // Starts hidden, so a count of shown balloons begins at zero.
      b->SetActive(false);
      balloons.push_back(b);
      zh->ballons.push_back(b->Ref());
    }

    zh->main = RefTo(main);
    zh->head = RefTo(head);
    zh->walkSFX = RefTo(walk);
    zh->pixelForFight = RefTo(pixel);
    zh->blueZhov = blue->Ref();
    zh->timeToHide = 2;
    for (int i = 0; i < 3; ++i) {
      RunningLines l;
      l.leftBorder = {-5.0 - i, -1.0 - i};
      l.rightBorder = {5.0 + i, -1.0 - i};
      l.scale = 1 + 0.5f * i;
      l.speed = static_cast<float>(kSpeed);
      l.index = 10 * (i + 1);
      zh->runningLines.push_back(l);
    }
    for (const char* kind : {"walk", "run", "hit", "drink"}) {
      std::vector<std::string> names;
      for (int role = 0; role < 3; ++role) names.push_back(std::string(kind) + "_" + std::to_string(role));
      // One side has to be a std::string, since comparing two char pointers would compare
      // addresses and not text.
      if (kind == std::string("walk")) zh->walk_anim = names;
      if (kind == std::string("run")) zh->run_anim = names;
      if (kind == std::string("hit")) zh->hit_anim = names;
      if (kind == std::string("drink")) zh->drink_anim = names;
    }
    zh->heads = {"head_0", "head_1", "head_2"};
  }

  // Resets again, so flags a test has set don't leak into one that uses another fixture.
  void TearDown() override { Types().ResetStatics(); }

  // Adds a scene object under the scene root for props, bottles and covers.
  SceneObject* Prop(const std::string& name, bool active = true) {
    SceneObject* o = scene->CreateObject(name);
    o->AddComponent<Sprite>();
    o->SetActive(active);
    return o;
  }

  // Call it once per test: the move leaves owned null, so a second call would pass the engine no
  // scene.
  void Start() { engine.AdoptScene(std::move(owned)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  // Counts 60 frames to the second and rounds to the nearest frame: 0.55 s is 33 frames, 1.05 s is
  // 63.
  void RunFor(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

  // Stops the walk as a hit would, without a pending flight.
  void StopForTest() {
    zh->PauseRunning("punch");
    // The hit above schedules this flight, so the cancel has to follow it. The count is cleared
    // last because the same hit raised it.
    zh->CancelInvoke("RunRapidly");
    Zhovrak::punchCount = 0;
  }

  double X() const { return zhObj->Position().x; }
  double Y() const { return zhObj->Position().y; }
  std::string Clip() const { return anim->CurrentClip(); }
  bool Walking() const { return zh->IsRoutineRunning("ZhovrakMove"); }
};

}  // namespace zh::test
