// A tiny fight scene for the dialog tests: camera, a switched-off controller and enemy, and helpers
// to build dialogs with buttons, tap them and run real time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "dialogs/alert_base.h"
#include "dialogs/touch_target.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "menu/main_menu.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/punch.h"

namespace zh::testing_dialogs {

// Builds the scene that the pause, win and lose tests share, and gives them the means to drive it.
// SetUp creates the objects and wires the controller to them; a derived SetUp calls it first and
// then adds dialogs with MakeDialog and Button. Start hands the finished scene to the engine,
// after which Tap and RunReal act on it. The raw pointers stay usable after Start, as the scene
// only changes owner. SetUp may run again within a test for a new scene on the same engine.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    // Static fields outlive a test, so they are reset before any object is built.
    Types().ResetStatics();
    Log::Clear();

    owned = std::make_unique<Scene>(engine, "DialogFixture");
    scene = owned.get();
    SceneObject* camObj = scene->CreateObject("Main Camera");
    camObj->localPosition = {0, 0, -10};
    camera = camObj->AddComponent<Camera>();
    cameraSound = camObj->AddComponent<AudioSource>();

    // Switched off: the controller's own scene start is not under test, only what the dialogs ask of it.
    SceneObject* gameObj = scene->CreateObject("Game");
    gameObj->SetActive(false);
    game = gameObj->AddComponent<MainGame>();
    music = gameObj->AddComponent<AudioSource>();
    game->mainCamera.Set(camObj->Ref(), camera);

    SceneObject* zhovObj = scene->CreateObject("Zhovrak");
    zhovObj->SetActive(false);
    zhov = zhovObj->AddComponent<Zhovrak>();
    SceneObject* steps = scene->CreateObject("Steps");
    walkSFX = steps->AddComponent<AudioSource>();
    zhov->walkSFX.Set(steps->Ref(), walkSFX);
    SceneObject* flash = scene->CreateObject("PixelForFight");
    flashSprite = flash->AddComponent<Sprite>();
    // Partly visible, so a test can see the flash being cleared.
    flashSprite->color = {1, 1, 1, 0.6};
    zhov->pixelForFight.Set(flash->Ref(), flashSprite);
    game->zhovrak.Set(zhovObj->Ref(), zhov);

    SceneObject* purseObj = scene->CreateObject("Purse");
    purse = purseObj->AddComponent<MoneyManager>();
  }

  // Leaves owned empty, so it works once per SetUp.
  void Start() { engine.AdoptScene(std::move(owned)); }

  SceneObject* Overlay(const std::string& name) {
    SceneObject* o = scene->CreateObject(name);
    o->SetActive(false);
    auto* sprite = o->AddComponent<Sprite>();
    sprite->color = {0, 0, 0, 1};
    return o;
  }

  // A dialog lying off screen, switched off, with its own overlay.
  template <class D>
  D* MakeDialog(const std::string& name) {
    SceneObject* o = scene->CreateObject(name);
    o->localPosition = {0, 10, 0};
    o->SetActive(false);
    D* d = o->AddComponent<D>();
    d->main.Set(game->object().Ref(), game);
    d->pixel = Overlay(name + "Pixel")->Ref();
    // Equal to the height the dialog was placed at above, so it starts in its hidden position and
    // slides to 0 when opened.
    d->hideY = 10;
    d->showY = 0;
    return d;
  }

  // A child of the dialog, so tests can also find it by name through Child.
  ObjectRef Button(Component& dialog, const std::string& name) {
    SceneObject* b = scene->CreateObject(name, &dialog.object());
    b->AddComponent<BoxCollider>();
    return b->Ref();
  }

  // Sends the gesture straight to the object with no screen position, so no hit test decides
  // whether it could be touched.
  void Tap(const ObjectRef& obj) { engine.gestures().Dispatch({GestureKind::TAP, obj, {}, {}}); }

  // Counts 60 frames to the second whatever the time scale is. Rounding keeps a product such as
  // 0.95 * 60 from losing a frame if it falls just under 57.
  void RunReal(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) engine.Frame();
  }

  // The object must have a Sprite, as the result of the lookup is used unchecked.
  static double Alpha(const ObjectRef& o) { return o->GetComponent<Sprite>()->color.a; }

  // Declared before owned so that it is destroyed after it: a scene not yet handed over was built
  // with a reference to this engine.
  Engine engine;
  std::unique_ptr<Scene> owned;
  Scene* scene = nullptr;
  Camera* camera = nullptr;
  AudioSource* cameraSound = nullptr;
  MainGame* game = nullptr;
  AudioSource* music = nullptr;
  Zhovrak* zhov = nullptr;
  AudioSource* walkSFX = nullptr;
  Sprite* flashSprite = nullptr;
  MoneyManager* purse = nullptr;
};

}  // namespace zh::testing_dialogs
