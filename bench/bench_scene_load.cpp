// Loading a 500-object scene: parse, build, field reads and reference
// resolution, then the start.
#include <memory>
#include <string>

#include "bench_common.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

// Generates one JSON scene and loads it repeatedly into the same engine, timing the load and the
// adoption separately. Links gives the loader references to resolve, both single and in a list,
// and must be registered under the name the JSON uses before the first load. The fastest
// repetition counts, since other work on the machine can only add time.
class Links : public Component {
 public:
  static void Describe(TypeBuilder<Links>& t) {
    t.Field("next", &Links::next).Field("group", &Links::group).Field("around", &Links::around);
  }
  ObjectRef next;
  ObjectRef group;
  std::vector<ObjectRef> around;
};

// 10 groups of 50 objects, each with a picture, a collider and three kinds of reference.
std::string MakeScene(int groups, int perGroup) {
  std::string s = R"({"objects": [)";
  for (int g = 0; g < groups; ++g) {
    // The comma goes before every group but the first, as JSON allows none after the last.
    if (g) s += ",";
    s += R"({"name": "Group)" + std::to_string(g) + R"(", "children": [)";
    for (int i = 0; i < perGroup; ++i) {
      int id = g * perGroup + i;
      // Wraps round, so the last object, 499, points to 0 and no reference lacks a target. In
      // group 3, i = 7 gives id 157 and next 158.
      int next = (id + 1) % (groups * perGroup);
      std::string me = "Obj" + std::to_string(id);
      if (i) s += ",";
      // The "around" list mixes a path through the group with a bare name: object 157 gets
      // "@Group3/Obj157" and "@Obj164".
      s += R"({"name": ")" + me + R"(", "position": [)" + std::to_string(i) + ", " + std::to_string(g) +
           R"(, 0], "components": {)"
           R"("Sprite": {"sprite": "demo_star", "size": [1, 1], "sortingOrder": 2, "color": "#ffcc00"},)"
           R"("BoxCollider": {"size": [1, 1, 0.2]},)"
           R"("BenchLinks": {"next": "@Obj)" +
           std::to_string(next) + R"(", "group": "@Group)" + std::to_string(g) + R"(", "around": ["@Group)" +
           std::to_string(g) + "/" + me + R"(", "@Obj)" + std::to_string((id + 7) % (groups * perGroup)) +
           R"("]}}})";
    }
    s += "]}";
  }
  return s + "]}";
}

}  // namespace
}  // namespace zh

int main(int argc, char** argv) {
  using namespace zh;
  bool quick = bench::Quick(argc, argv);
  Types().Register<Links>("BenchLinks");
  const std::string text = MakeScene(10, 50);
  int reps = quick ? 5 : 50;
  Engine engine;
  double best = 1e9, bestStart = 1e9;
  for (int r = 0; r < reps; ++r) {
    std::vector<std::string> errors;
    double t0 = bench::Now();
    auto scene = LoadSceneFromText(engine, "Bench", text, "scenes/Bench.json", errors);
    double t1 = bench::Now();
    if (!scene) {
      std::printf("the generated scene did not load: %s\n", errors.empty() ? "?" : errors.front().c_str());
      return 1;
    }
    engine.AdoptScene(std::move(scene));
    double t2 = bench::Now();
    best = std::min(best, t1 - t0);
    bestStart = std::min(bestStart, t2 - t1);
  }
  std::printf("== a 500-object scene (%zu bytes of JSON; best of %d)\n", text.size(), reps);
  bench::Figure("load (parse, build, resolve references)", best * 1e3, "ms", 20);
  // Adds two separate minima, which may come from different repetitions: 4 ms and 1 ms print as 5
  // ms.
  bench::Figure("load and start", (best + bestStart) * 1e3, "ms", 20);
  return 0;
}
