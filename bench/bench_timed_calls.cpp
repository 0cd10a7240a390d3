// Scheduling and firing many timed calls: the cost per call should grow
// only with log n.
#include <cmath>
#include <memory>
#include <vector>

#include "bench_common.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

class Target : public Component {
 public:
  static void Describe(TypeBuilder<Target>& t) { t.Method("Fire", &Target::Fire); }
  int fired = 0;
  void Fire() { fired++; }
};

// Seconds to schedule n calls over 10 s of game time and run until all fired.
double ScheduleAndFire(int n, int& fired) {
  Engine engine;
  auto scene = std::make_unique<Scene>(engine, "Bench");
  std::vector<Target*> targets;
  for (int i = 0; i < 64; ++i) targets.push_back(scene->CreateObject("t")->AddComponent<Target>());
  engine.AdoptScene(std::move(scene));
  Random rnd(42);
  double t0 = bench::Now();
  for (int i = 0; i < n; ++i) targets[i % targets.size()]->Invoke("Fire", rnd.Range(0.0, 10.0));
  for (int f = 0; f < 61 * 10 + 2; ++f) engine.Frame();
  double t1 = bench::Now();
  fired = 0;
  for (auto* t : targets) fired += t->fired;
  return t1 - t0;
}

}  // namespace
}  // namespace zh

int main(int argc, char** argv) {
  using namespace zh;
  bool quick = bench::Quick(argc, argv);
  Types().Register<Target>("BenchTarget");
  int reps = quick ? 1 : 5;
  std::printf("== timed calls scheduled and fired (best of %d)\n", reps);
  double prev = 0;
  int prevN = 0;
  for (int n : {1000, 10000, 100000}) {
    double best = 1e9;
    int fired = 0;
    for (int r = 0; r < reps; ++r) best = std::min(best, ScheduleAndFire(n, fired));
    double perCall = best * 1e9 / n;
    std::printf("%7d calls: %9.3f ms total, %8.1f ns per call, %d fired", n, best * 1e3, perCall, fired);
    if (prev > 0) {
      // n log n predicts a ratio of 10 * log(n) / log(n / 10).
      double predicted = 10.0 * std::log(n) / std::log(prevN);
      std::printf(", x%.1f the time of %d (n log n predicts x%.1f)", best / prev, prevN, predicted);
    }
    std::printf("%s\n", fired == n ? "" : "  MISSED: not every call fired");
    prev = best;
    prevN = n;
  }
  return 0;
}
