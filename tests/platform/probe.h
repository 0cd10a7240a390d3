// A test component that records what the engine does to it, and a fixture
// that builds small scenes around it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/gestures.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/type_registry.h"

namespace zh::test {

// What happened, in order, across every probe of the test.
inline std::vector<std::string>& Trace() {
  static std::vector<std::string> lines;
  return lines;
}
inline void Note(const std::string& s) { Trace().push_back(s); }

// A record like the game's hiding places: a method name and a reference.
struct Place {
  MethodName funcToStart;
  ObjectRef where;
  static void Describe(RecordBuilder<Place>& b) {
    b.Field("funcToStart", &Place::funcToStart).Field("where", &Place::where);
  }
};

class Probe : public Component {
 public:
  static void Describe(TypeBuilder<Probe>& t) {
    t.Field("tag", &Probe::tag)
        .Field("count", &Probe::count)
        .Field("value", &Probe::value)
        .Field("other", &Probe::other)
        .Field("peer", &Probe::peer)
        .Field("list", &Probe::list)
        .Field("funcToStart", &Probe::funcToStart)
        .Field("places", &Probe::places)
        .Field("listenTaps", &Probe::listenTaps)
        .Field("pathName", &Probe::pathName)
        .Names(NameKind::PATH)
        .Field("template", &Probe::templ)
        .Check([](const Probe& p, const Scene&) -> std::string {
          if (p.templ && !p.templ->GetComponent<Sprite>()) return "\"" + p.templ->Path() + "\" has no Sprite";
          return "";
        })
        .Method("A", &Probe::A)
        .Method("B", &Probe::B)
        .Method("C", &Probe::C)
        .Method("Again", &Probe::Again)
        .RoutineMethod("Steps", &Probe::Steps)
        .RoutineMethod("EveryFrame", &Probe::EveryFrame)
        .RoutineMethod("Tenths", &Probe::Tenths)
        .RoutineMethod("Spawner", &Probe::Spawner);
  }

  std::string tag = "p";
  int count = 0;
  double value = 0;
  ObjectRef other;
  Ref<Probe> peer;
  std::vector<ObjectRef> list;
  MethodName funcToStart;
  std::vector<Place> places;
  bool listenTaps = false;
  std::string pathName;
  ObjectRef templ;  // when set, must carry a picture

  // Hooks a test sets on the instance; copies keep them.
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onEnable;
  std::function<void(Probe&)> onDisable;

  void OnEnable() override {
    Note(tag + ".OnEnable");
    if (listenTaps)
      tapId_ = engine().gestures().Add(
          GestureKind::TAP,
          [this](const GestureEvent& e) {
            Note(tag + ".tap");
            if (e.Picked() == &object()) count++;
          },
          Handle());
    if (onEnable) onEnable(*this);
  }
  void OnDisable() override {
    Note(tag + ".OnDisable");
    if (tapId_) engine().gestures().Remove(tapId_);
    tapId_ = 0;
    if (onDisable) onDisable(*this);
  }
  void Update() override {
    Note(tag + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void A() { Note(tag + ".A"); }
  void B() { Note(tag + ".B"); }
  void C() { Note(tag + ".C"); }
  // Schedules itself again with no delay: must run once a frame, not spin.
  void Again() {
    count++;
    Invoke("Again", 0);
  }
  Routine Steps() {
    Note(tag + ".step0");
    co_await Wait(0.5);
    Note(tag + ".step1");
    co_await Wait(0.5);
    Note(tag + ".step2");
  }
  // Starts many routines inside its own step, then stops them all (itself too).
  Routine Spawner() {
    for (int i = 0; i < 100; ++i) StartRoutine("Steps");
    co_await Wait(0);
    for (int i = 0; i < 100; ++i) StartRoutine("Steps");
    StopAllRoutines();
    Note(tag + ".spawnerEnd");
  }
  // A walk-like tick: one step every 0.1 s of game time.
  Routine Tenths() {
    for (;;) {
      count++;
      co_await Wait(0.1);
    }
  }
  Routine EveryFrame() {
    for (;;) {
      Note(tag + ".frame");
      co_await Wait(0);
    }
  }

 private:
  Gestures::Id tapId_ = 0;
};

inline void RegisterTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  Types().Register<Probe>("TestProbe");
}

// Trace entries that start with a prefix, in order.
inline std::vector<std::string> TraceOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& s : Trace())
    if (s.rfind(prefix, 0) == 0) out.push_back(s);
  return out;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    RegisterTestTypes();
    Trace().clear();
    Log::Clear();
  }

  // An object with a probe; not yet running until Start().
  Probe* AddProbe(const std::string& name, const std::string& tag, SceneObject* parent = nullptr) {
    SceneObject* o = building_->CreateObject(name, parent);
    auto* p = o->AddComponent<Probe>();
    p->tag = tag;
    return p;
  }
  Scene& Build() { return *building_; }
  Scene& Start() {
    Scene& s = engine.AdoptScene(std::move(building_));
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }

  Engine engine;

 private:
  std::unique_ptr<Scene> building_ = std::make_unique<Scene>(engine, "Fixture");
};

}  // namespace zh::test
