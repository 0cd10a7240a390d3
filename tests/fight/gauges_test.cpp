/*
 * Checks the life and alcohol gauges: the value they show on activation, the linear mapping to
 * position and scale, the clamping at both ends and the 0.3 s slide. The fixture builds one gauge
 * of each kind in its own engine; tests set a value, let the slide finish with Settle and read the
 * two pieces.
 */
#include <gtest/gtest.h>

#include "fight/fight_fixture.h"
#include "platform/type_registry.h"

namespace zh::test {
namespace {

struct Gauges : ::testing::Test {
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
    auto s = std::make_unique<Scene>(engine, "T");
    life = Make<Lifebar>(*s, "Life");
    life->startX = -2, life->finishX = 6, life->startScale = 0.5f, life->finishScale = 4.5f;
    alco = Make<AlcoBar>(*s, "Alco");
    alco->startY = -3, alco->finishY = 2, alco->startScale = 0, alco->finishScale = 10;
    engine.AdoptScene(std::move(s));
  }
  template <class Bar>
  Bar* Make(Scene& s, const char* name) {
    auto* o = s.CreateObject(name);
    auto* bar = o->AddComponent<Bar>();
    bar->middle = s.CreateObject("Middle", o)->Ref();
    bar->finish = s.CreateObject("Finish", o)->Ref();
    // Odd starting values on the axes a gauge must leave alone, so the tests can see that only x
    // moves for life and only y for alcohol.
    bar->middle->localScale = {7, 7, 1};
    bar->finish->localPosition = {9, 9, 3};
    return bar;
  }
  void Settle() { RunFor(engine, 0.35); }
  Engine engine;
  Lifebar* life = nullptr;
  AlcoBar* alco = nullptr;
};

TEST_F(Gauges, ActivationShowsLifeFullAndAlcoholEmpty) {
  // Exact, and before a frame has run: activation jumps to the value without a slide.
  EXPECT_EQ(life->finish->Position(), (Vec3{6, 9, 3}));
  EXPECT_EQ(life->middle->localScale, (Vec3{4.5, 7, 1}));
  EXPECT_EQ(alco->finish->Position(), (Vec3{9, -3, 3}));
  EXPECT_EQ(alco->middle->localScale, (Vec3{7, 0, 1}));

  life->SetLife(10);
  alco->SetAlco(400);
  Settle();
  life->object().SetActive(false);
  alco->object().SetActive(false);
  life->object().SetActive(true);
  alco->object().SetActive(true);
  Settle();
  EXPECT_NEAR(life->finish->Position().x, 6, 1e-9);
  EXPECT_NEAR(alco->finish->Position().y, -3, 1e-9);
}

TEST_F(Gauges, LifeScalesLinearlyAndClampsAtBothEnds) {
  // Life 50 is half way: x is -2 + 8 * 0.5 = 2 and the scale is 0.5 + 4 * 0.5 = 2.5.
  struct Case {
    float value;
    double x, scale;
  } cases[] = {{50, 2, 2.5}, {100, 6, 4.5}, {0, -2, 0.5}, {150, 6, 4.5}, {-20, -2, 0.5}};
  for (const Case& c : cases) {
    life->SetLife(c.value);
    Settle();
    EXPECT_NEAR(life->finish->Position().x, c.x, 1e-6) << c.value;
    EXPECT_NEAR(life->middle->localScale.x, c.scale, 1e-6) << c.value;
    EXPECT_NEAR(life->finish->Position().y, 9, 1e-9) << "only x moves";
  }
}

TEST_F(Gauges, LifeAnimatesOverThreeTenths) {
  life->SetLife(0);
  RunFor(engine, 0.15);
  EXPECT_NEAR(life->finish->Position().x, 2, 0.15);
  Settle();
  EXPECT_NEAR(life->finish->Position().x, -2, 1e-9);
}

TEST_F(Gauges, AlcoholSetsTheLevelClampedAndScales) {
  struct Case {
    float value, level;
    double y, scale;
  } cases[] = {{500, 500, 2, 10}, {250, 250, -0.5, 5}, {0, 0, -3, 0}, {650, 500, 2, 10}, {-100, 0, -3, 0}};
  for (const Case& c : cases) {
    alco->SetAlco(c.value);
    // The level changes at once, while the picture is only read after Settle; 650 is held at 500.
    EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, c.level) << c.value;
    Settle();
    EXPECT_NEAR(alco->finish->Position().y, c.y, 1e-6) << c.value;
    EXPECT_NEAR(alco->middle->localScale.y, c.scale, 1e-6) << c.value;
    EXPECT_NEAR(alco->finish->Position().x, 9, 1e-9) << "only y moves";
  }
}

}  // namespace
}  // namespace zh::test
