// Grandma Tonya's small shop, built in a scene of its own (the menu leaves it out): the earn button
// while a reward is left, the greyed advert button after, and its slides.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_types.h"
#include "menu/baba_tonya_window.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

// Builds the window by hand, with a plain object for each reference the window uses here. The
// parts are children of the shop and start inactive, so anything seen active later was switched on
// by a test or by the window.
class SmallShop : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
    auto s = std::make_unique<Scene>(engine, "Shop");
    s->CreateObject("Main Camera")->AddComponent<Camera>();
    SceneObject* o = s->CreateObject("Shop");
    shop = o->AddComponent<BabaTonyaWindow>();
    // Each pair ties the address of a reference field to an object name, so the loop can fill the
    // field with the part it has just made.
    for (auto [slot, name] : {std::pair{&shop->cloud, "Cloud"},
                              {&shop->other, "Other"},
                              {&shop->earn_btn, "Earn"},
                              {&shop->show_ad_btn, "Advert"},
                              {&shop->show_ad_btn_gray, "AdvertGray"},
                              {&shop->moneyManager, "Coins"}}) {
      SceneObject* part = s->CreateObject(name, o);
      part->SetActive(false);
      *slot = part->Ref();
    }
    // Both parts start away from their places: the slide in must bring the cloud from 6.5 to 4.23
    // and the other part from -9.5 to 0.
    shop->cloud->localPosition = {0, 6.5, 0};
    shop->other->localPosition = {0, -9.5, 0};
    engine.AdoptScene(std::move(s));
  }
  void Run(double seconds) {
    // Counts 60 frames to a second; the added 0.5 rounds to the nearest frame, so 0.05 s gives 3.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.Frame();
  }

  Engine engine;
  BabaTonyaWindow* shop = nullptr;
};

TEST_F(SmallShop, TheEarnButtonStaysUntilEveryRewardIsTaken) {
  struct Case {
    int shared, subscribed;
    // True only when both rewards are taken; one alone keeps the earn button.
    bool greyed;
  } cases[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shared << c.subscribed);
    engine.store().SetInt("ALLShared", c.shared);
    engine.store().SetInt("IsSubscribed", c.subscribed);
    // The advert button starts on and the grey one off, so the last case passes only if both are
    // switched.
    shop->show_ad_btn->SetActive(true);
    shop->show_ad_btn_gray->SetActive(false);
    shop->earn_btn->SetActive(!c.greyed);
    shop->CheckBtns();
    engine.Frame();
    EXPECT_EQ(shop->ad_act, c.greyed);
    EXPECT_EQ(shop->earn_btn->activeSelf(), !c.greyed);
    EXPECT_EQ(shop->show_ad_btn_gray->activeSelf(), c.greyed);
    if (c.greyed) {
      EXPECT_FALSE(shop->show_ad_btn->activeSelf()) << "the advert button never shows";
    }
  }
}

TEST_F(SmallShop, ItSlidesInAsTheShopWindowAndOut) {
  shop->Show();
  EXPECT_EQ(MainMenu::currentWindow, 3);
  EXPECT_TRUE(shop->moneyManager->activeSelf());
  // The extra 0.05 s lets the slide finish before the exact positions are compared.
  Run(MainMenu::timeForWindows + 0.05);
  EXPECT_NEAR(shop->cloud->localPosition.y, 4.23, 1e-9);
  EXPECT_NEAR(shop->other->localPosition.y, 0, 1e-9);
  shop->Hide();
  // The coins go off at once, while the parts are checked only after the slide out.
  EXPECT_FALSE(shop->moneyManager->activeSelf());
  EXPECT_TRUE(shop->closing());
  Run(MainMenu::timeForWindows + 0.05);
  EXPECT_FALSE(shop->cloud->activeSelf());
  EXPECT_FALSE(shop->other->activeSelf());
}

}  // namespace
}  // namespace zh
