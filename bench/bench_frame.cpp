// Per-frame cost of live tweens, pending timed calls and waiting routines.
#include <memory>
#include <vector>

#include "bench_common.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

// Fills a scene with one kind of waiting work, runs frames and divides the time by frames and
// items, at 1000 and at 10000 items to show whether the cost per item holds. The work is set so
// far ahead that it never falls due while measuring, so the figure is the price of waiting.
// Sleeper supplies the method and routine started by name, and main registers it before any scene
// uses it.
class Sleeper : public Component {
 public:
  static void Describe(TypeBuilder<Sleeper>& t) {
    t.Method("Nothing", &Sleeper::Nothing).RoutineMethod("Doze", &Sleeper::Doze);
  }
  void Nothing() {}
  Routine Doze() {
    for (;;) co_await Wait(1e9);
  }
};

enum class Load { TWEENS, TIMED_CALLS, ROUTINES };

double NsPerItemFrame(Load load, int items, int frames) {
  Engine engine;
  auto scene = std::make_unique<Scene>(engine, "Bench");
  std::vector<SceneObject*> objs;
  for (int i = 0; i < items; ++i) objs.push_back(scene->CreateObject("o" + std::to_string(i)));
  // Moving the unique_ptr leaves the Scene itself where it is, so the object pointers collected
  // above stay valid.
  Scene& s = engine.AdoptScene(std::move(scene));
  for (int i = 0; i < items; ++i) {
    switch (load) {
      case Load::TWEENS:
        s.tweens().MoveTo(*objs[i], {1, 2, 3}, AXIS_XYZ, {.time = 1e6, .ease = ease::InOutQuad});
        break;
      case Load::TIMED_CALLS:
        // Due times differ by a second from one item to the next, so no two calls share one.
        objs[i]->AddComponent<Sleeper>()->Invoke("Nothing", 1e6 + i);
        break;
      case Load::ROUTINES:
        objs[i]->AddComponent<Sleeper>()->StartRoutine("Doze");
        break;
    }
  }
  engine.Frame();  // warm up
  double t0 = bench::Now();
  for (int f = 0; f < frames; ++f) engine.Frame();
  double t1 = bench::Now();
  // 0.15 s for 3000 frames of 1000 items is 0.15e9 / 3,000,000 = 50 ns.
  return (t1 - t0) * 1e9 / (static_cast<double>(frames) * items);
}

}  // namespace
}  // namespace zh

int main(int argc, char** argv) {
  using namespace zh;
  bool quick = bench::Quick(argc, argv);
  Types().Register<Sleeper>("BenchSleeper");
  int frames = quick ? 200 : 3000;
  std::printf("== per-frame cost (%d frames; the items' components are counted with them)\n", frames);
  for (int n : {1000, 10000}) {
    bench::Figure("live tweens, " + std::to_string(n) + ": ns per tween per frame",
                  NsPerItemFrame(Load::TWEENS, n, frames), "ns", 100);
    bench::Figure("pending timed calls, " + std::to_string(n) + ": ns per call per frame",
                  NsPerItemFrame(Load::TIMED_CALLS, n, frames), "ns", 100);
    bench::Figure("waiting routines, " + std::to_string(n) + ": ns per routine per frame",
                  NsPerItemFrame(Load::ROUTINES, n, frames), "ns", 100);
  }
  return 0;
}
