/*
 * Checks the easing curves as plain functions over 0 to 1, then as values that scene data refers
 * to by name. The curve tests walk the full list of eases or a table of worked values, which At
 * looks up through the name parser. The scene tests register a small component with easing fields,
 * splice JSON for it into a one-object scene and load that. Good names must arrive as curves, and
 * bad ones must stop the load with a message that names the field.
 */
#include "platform/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

// Goes from name to curve to value. An unknown name fails the test and yields NAN, which no
// near-comparison accepts, so the run goes on without calling a missing curve.
double At(std::string_view name, double t) {
  auto e = ParseEase(name);
  EXPECT_TRUE(e) << name;
  return e ? EaseFunction(*e)(t) : NAN;
}

// The ends are compared exactly, not nearly. A bare formula can miss them: an exponential ease-in
// of 2^(10(t - 1)) gives about 0.001 at t = 0, not 0.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  // Keeps the loop below from passing on an empty or shortened list.
  ASSERT_GE(AllEases().size(), 30u);
  for (Ease e : AllEases()) {
    EaseFn f = EaseFunction(e);
    ASSERT_NE(f, nullptr) << EaseName(e);
    EXPECT_EQ(f(0.0), 0.0) << EaseName(e);
    EXPECT_EQ(f(1.0), 1.0) << EaseName(e);
  }
}

TEST(Easing, NamesReadBackToTheirCurveAndUnknownOnesToNothing) {
  for (Ease e : AllEases()) EXPECT_EQ(ParseEase(EaseName(e)), e) << EaseName(e);
  EXPECT_EQ(ParseEase("easeOutExpo"), ease::OutExpo);
  EXPECT_EQ(ParseEase("linear"), ease::Linear);
  // Names are case-sensitive and need their prefix; the empty string names nothing either.
  for (const char* bad : {"easeOutNothing", "", "EaseOutExpo", "OutExpo", "easeoutexpo"})
    EXPECT_FALSE(ParseEase(bad)) << bad;
}

struct MidCase {
  const char* name;
  double t;
  double want;
};

TEST(Easing, KnownValuesInside) {
  // The stretch factor of the bounce. Its first arc is (2.75 t)², so it touches 1 at t = 1 / 2.75
  // and stands at 0.25 half way there.
  const double d = 2.75;
  // The in-out quad at 0.25 is 2 × 0.25² = 0.125. The elastic case at 0.1 is 2^-1 × sin(π / 6) + 1
  // = 1.25, already past the target.
  const MidCase cases[] = {
      {"linear", 0.3, 0.3},
      {"easeInQuad", 0.5, 0.25},
      {"easeOutQuad", 0.5, 0.75},
      {"easeInOutQuad", 0.25, 0.125},
      {"easeInCubic", 0.5, 0.125},
      {"easeOutCubic", 0.5, 0.875},
      {"easeInOutCubic", 0.5, 0.5},
      {"easeInQuart", 0.5, 0.0625},
      {"easeOutQuint", 0.5, 1 - 1.0 / 32},
      {"easeInSine", 0.5, 1 - std::cos(M_PI / 4)},
      {"easeOutSine", 0.5, std::sin(M_PI / 4)},
      {"easeInOutSine", 0.5, 0.5},
      {"easeInExpo", 0.5, 1.0 / 32},
      {"easeOutExpo", 0.5, 1 - 1.0 / 32},
      {"easeInOutExpo", 0.5, 0.5},
      {"easeOutCirc", 0.5, std::sqrt(0.75)},
      {"easeOutBounce", 1 / d, 1},
      {"easeOutBounce", 0.5 / d, 0.25},
      {"easeInBounce", 1 - 1 / d, 0},
      {"easeInOutBounce", 0.5, 0.5},
      {"easeOutElastic", 0.1, std::pow(2, -1) * std::sin((1 - 0.75) * 2 * M_PI / 3) + 1},
  };
  for (const auto& c : cases) EXPECT_NEAR(At(c.name, c.t), c.want, 1e-12) << c.name << "(" << c.t << ")";
}

TEST(Easing, BackAndElasticCurvesLeaveTheRange) {
  // Samples 999 points strictly between the ends. Both bounds start at 0, so the low one falls
  // below 0 only if the curve itself does.
  auto extremes = [](Ease e) {
    EaseFn f = EaseFunction(e);
    double lo = 0, hi = 0;
    for (int i = 1; i < 1000; ++i) {
      double v = f(i / 1000.0);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  EXPECT_GT(extremes(ease::OutBack).second, 1.05);
  EXPECT_LT(extremes(ease::InBack).first, -0.05);
  EXPECT_GT(extremes(ease::OutElastic).second, 1.05);
  EXPECT_GT(extremes(ease::Spring).second, 1.0);
  // The plain curves stay inside and rise.
  for (Ease e : {ease::Linear, ease::OutQuad, ease::InOutCubic, ease::OutExpo, ease::InSine, ease::InCirc}) {
    EaseFn f = EaseFunction(e);
    double last = 0;
    // Runs up to t = 1 itself. As no value may be below the one before and the curve ends at
    // exactly 1, it cannot go over 1 on the way.
    for (int i = 1; i <= 1000; ++i) {
      double v = f(i / 1000.0);
      EXPECT_GE(v, last) << EaseName(e) << " at " << i;
      last = v;
    }
  }
}

// A component with an easing among its editor values.
class Eased : public Component {
 public:
  Ease slide = ease::OutExpo;
  std::vector<Ease> steps;
  // The names given here are the keys the scene JSON uses.
  static void Describe(TypeBuilder<Eased>& t) {
    t.Field("slide", &Eased::slide).Field("steps", &Eased::steps);
  }
};

class EasedSceneTest : public ::testing::Test {
 protected:
  EasedSceneTest() {
    // The fixture is constructed anew for each test, but the type registry is shared, so a static
    // initialiser registers the type only once. The comma expression just gives the flag a value.
    static const bool registered = (Types().Register<Eased>("TestEased"), true);
    (void)registered;
  }
  // The argument is the JSON object of the component's values, pasted in as it stands. On failure
  // the scene is null and the reasons are in errors.
  std::unique_ptr<Scene> Load(const std::string& fields, std::vector<std::string>& errors) {
    const std::string text = R"({"objects": [{"name": "Box", "components": {"TestEased": )" + fields + "}}]}";
    return LoadSceneFromText(engine, "T", text, "scenes/T.json", errors);
  }
  Engine engine;
};

TEST_F(EasedSceneTest, SceneDataNamesTheCurve) {
  std::vector<std::string> errors;
  auto scene = Load(R"({"slide": "easeInBack", "steps": ["linear", "spring"]})", errors);
  ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
  Eased* e = scene->Find("Box")->GetComponent<Eased>();
  EXPECT_EQ(e->slide, ease::InBack);
  EXPECT_EQ(e->steps, (std::vector<Ease>{ease::Linear, ease::Spring}));
  // The way back: the field's writer turns the curve into its name again.
  EXPECT_EQ(Types().Find("TestEased")->Field("slide")->write(*e), "easeInBack");
}

TEST_F(EasedSceneTest, AnUnknownOrMistypedCurveStopsTheLoad) {
  struct Bad {
    const char* fields;
    const char* field;
    const char* mustName;
  };
  // An unknown name, a wrongly capitalised one after a valid list entry, and a number where a name
  // belongs. The last has no name to quote, so its message must say what was expected.
  for (const Bad& c : {Bad{R"({"slide": "easeOutNothing"})", "slide", "easeOutNothing"},
                       Bad{R"({"steps": ["linear", "EaseInBack"]})", "steps", "EaseInBack"},
                       Bad{R"({"slide": 3})", "slide", "easing name"}}) {
    SCOPED_TRACE(c.fields);
    std::vector<std::string> errors;
    EXPECT_FALSE(Load(c.fields, errors));
    // Has to stop the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.mustName), std::string::npos) << errors.front();
    // The field must appear in double quotes, as in "slide".
    EXPECT_NE(errors.front().find(std::string("\"") + c.field + "\""), std::string::npos) << errors.front();
  }
}

}  // namespace
}  // namespace zh
