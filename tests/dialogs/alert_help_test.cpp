// The shipped help prefab: it loads, every page has a pointer and Russian text, and it pages through.
#include "dialogs/alert_help.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_types.h"
#include "dialogs/alert_base.h"
#include "fight/main_game.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"
#include "weapons/punch.h"

namespace zh {
namespace {

TEST(AlertHelpPrefab, LoadsAndPagesThroughItsRussianPages) {
  RegisterGame();
  Types().ResetStatics();
  EngineConfig config;
  config.assetRoots = {ZH_ASSETS_DIR, std::string(ZH_ASSETS_DIR) + "/../tests/dialogs/fixtures"};
  Engine engine(config);
  std::vector<std::string> errors;
  ASSERT_TRUE(engine.LoadScene("HelpFixture", &errors)) << (errors.empty() ? "" : errors.front());

  auto* help = engine.scene()->FindComponent<AlertHelp>();
  ASSERT_NE(help, nullptr);
  ASSERT_GE(help->texts.size(), 5u);
  ASSERT_EQ(help->arrows.size(), help->texts.size());
  for (const ObjectRef& page : help->texts) {
    auto* label = page->GetComponent<TextLabel>();
    ASSERT_NE(label, nullptr) << page->name;
    // Cyrillic letters take two bytes in UTF-8, starting with 0xD0 or 0xD1.
    EXPECT_NE(label->text.find('\xD0'), std::string::npos) << page->name;
    EXPECT_GT(label->text.size(), 40u) << page->name;
  }

  auto* game = engine.scene()->FindComponent<MainGame>();
  ASSERT_NE(game, nullptr);
  game->life = 30;
  help->Open();
  for (int frame = 0; frame < 30; ++frame) engine.Frame();
  EXPECT_NEAR(help->object().Position().y, help->showY, 1e-9);
  for (size_t i = 0; i < help->texts.size(); ++i) {
    EXPECT_TRUE(help->texts[i]->activeSelf());
    for (size_t j = 0; j < help->texts.size(); ++j) {
      if (j != i) {
        EXPECT_FALSE(help->texts[j]->activeSelf()) << i << " " << j;
      }
    }
    engine.gestures().Dispatch({GestureKind::TAP, help->next, {}, {}});
  }
  // The first game starts after the last page.
  EXPECT_FLOAT_EQ(game->life, 100);
}

// Every fight's help, page by page: the text wraps within the panel at the panel's size, and the page
// names its button, which has no caption of its own.
TEST(AlertHelpPrefab, EveryPageOfEveryFightFitsThePanelAndNamesItsButton) {
  RegisterGame();
  for (const char* scene : {"GameScene", "GameSceneLake", "GameSceneField"}) {
    SCOPED_TRACE(scene);
    Types().ResetStatics();
    Engine engine;
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.LoadScene(scene, &errors)) << (errors.empty() ? "" : errors.front());
    auto* help = engine.scene()->FindComponent<AlertHelp>();
    ASSERT_NE(help, nullptr);
    for (const ObjectRef& page : help->texts) {
      SCOPED_TRACE(page->name);
      auto* label = page->GetComponent<TextLabel>();
      ASSERT_NE(label, nullptr);
      EXPECT_GT(label->maxWidth, 0);
      EXPECT_LE(label->maxWidth, 7.6 + 1e-9);
      EXPECT_LE(label->size, 0.46 + 1e-9);
      std::string caption;
      for (const auto& child : page->children())
        if (auto* c = child->GetComponent<TextLabel>()) caption += c->text;
      EXPECT_FALSE(caption.empty()) << "the button reads nothing on this page";
    }
  }
}

}  // namespace
}  // namespace zh
