// A scene built in code for the presentation components: a camera and whatever a test adds, with
// gestures sent straight to the service.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/game_types.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/type_registry.h"

namespace zh::test {

// A test adds its objects through scene, then calls Start once. Components can also be added after
// that, to a scene already running.
class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
    Log::Clear();
    owned = std::make_unique<Scene>(engine, "Fixture");
    scene = owned.get();
    SceneObject* cam = scene->CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    camera = cam->AddComponent<Camera>();
  }

  // Only ownership moves: scene and camera still point at the same objects, while owned is empty
  // from here on.
  void Start() { engine.AdoptScene(std::move(owned)); }

  SceneObject* Tappable(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = scene->CreateObject(name, parent);
    o->AddComponent<Sprite>();
    o->AddComponent<BoxCollider>();
    return o;
  }

  // A null object sends an empty reference, meaning the gesture hit nothing.
  void Send(GestureKind kind, SceneObject* picked, Vec2 screen = {}) {
    engine.gestures().Dispatch(
        {kind, picked ? picked->Ref() : ObjectRef(), screen, engine.ScreenToWorld(screen)});
  }

  // Rounds to whole frames at 60 a second: 0.05 gives 3 and 0.12 gives 7.
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.Frame();
  }

  // Declared before owned, so a scene that was never started is destroyed while its engine still
  // exists.
  Engine engine;
  std::unique_ptr<Scene> owned;
  Scene* scene = nullptr;
  Camera* camera = nullptr;
};

}  // namespace zh::test
