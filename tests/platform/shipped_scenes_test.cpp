// Every scene the game ships must load clean: types, fields, references and
// the method names written in scene data (the loader checks each against its
// component's registered methods and routines).
#include "platform/probe.h"
#include "platform/scene_loader.h"

namespace zh::test {
namespace {

TEST(ShippedScenes, EveryOneLoadsWithoutErrorsAndRuns) {
  RegisterGame();
  Engine engine;
  auto names = ShippedScenes(engine);
  ASSERT_FALSE(names.empty());
  EXPECT_NE(std::find(names.begin(), names.end(), "Demo"), names.end());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    std::vector<std::string> errors;
    bool loaded = engine.LoadScene(name, &errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(loaded);
    ASSERT_NE(engine.scene(), nullptr);
    EXPECT_EQ(engine.scene()->name(), name);
    for (int i = 0; i < 30; ++i) engine.Frame();
  }
}

}  // namespace
}  // namespace zh::test
