// Grandma Tonya's small-shop items in a scene built for them: the highlight passes from one item to
// the next, the highlight buys, and nothing owned is sold twice.
#include "menu/tonya_item.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/game_types.h"
#include "fight/money_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

// Fixture with two items, Pies at x = 0 and Jam at x = 3, which share one coin counter and cost
// 150 each. The raw pointers below stay valid only while the engine holds the scene made in SetUp.
class TonyaItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    // The selection is a static member and outlives a test's fixture, so statics are reset before
    // any item exists.
    Types().ResetStatics();
    auto s = std::make_unique<Scene>(engine, "Shop");
    scene = s.get();
    s->CreateObject("Main Camera")->AddComponent<Camera>();
    SceneObject* counter = s->CreateObject("Coins");
    purse = counter->AddComponent<MoneyManager>();
    purse->label.Set(counter->Ref(), counter->AddComponent<TextLabel>());
    a = Make("Pies", 0);
    b = Make("Jam", 3);
    engine.AdoptScene(std::move(s));
  }

  // The key serves as the object's name and as the store entry that marks the item owned.
  // Highlight and caption start inactive, as nothing is selected yet.
  TonyaItem* Make(const std::string& key, double x) {
    SceneObject* o = scene->CreateObject(key);
    o->localPosition = {x, 0, 0};
    auto* item = o->AddComponent<TonyaItem>();
    SceneObject* bg = scene->CreateObject("Bg", o);
    bg->AddComponent<Sprite>();
    SceneObject* green = scene->CreateObject("Green", o);
    green->AddComponent<Sprite>();
    green->SetActive(false);
    SceneObject* caption = scene->CreateObject("Buy", o);
    caption->SetActive(false);
    SceneObject* price = scene->CreateObject("Price", o);
    item->bg = bg->Ref();
    item->hoverGreen = green->Ref();
    item->buyLabel.Set(caption->Ref(), caption->AddComponent<TextLabel>());
    item->priceLabel = price->Ref();
    item->moneyManager.Set(purse->object().Ref(), purse);
    item->nameInPlayerPrefs = key;
    item->price = 150;
    return item;
  }
  // Sends the event straight to the handlers with o as its target. No pointer input, collider or
  // frame is involved, so the checks after a tap see only what the handler did at once.
  void Tap(const ObjectRef& o) { engine.gestures().Dispatch({GestureKind::TAP, o, {}, {}}); }
  // Turns seconds into 60 frames each. Adding 0.5 rounds to the nearest frame, so 0.55 s is 33
  // frames even if the product lands just under a whole number.
  void Run(double s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.Frame();
  }
  static double Alpha(const TonyaItem* i) { return i->hoverGreen->GetComponent<Sprite>()->color.a; }

  Engine engine;
  Scene* scene = nullptr;
  MoneyManager* purse = nullptr;
  TonyaItem* a = nullptr;
  TonyaItem* b = nullptr;
};

TEST_F(TonyaItemTest, TheHighlightPassesFromItemToItem) {
  Tap(a->bg);
  EXPECT_EQ(TonyaItem::currentSelected.get(), a);
  Run(0.55);
  EXPECT_DOUBLE_EQ(Alpha(a), 1);
  Tap(b->bg);
  EXPECT_EQ(TonyaItem::currentSelected.get(), b);
  Run(0.35);
  EXPECT_FALSE(a->hoverGreen->activeSelf()) << "the old highlight faded and went";
  EXPECT_FALSE(a->buyLabel->object().activeSelf());
  EXPECT_TRUE(b->hoverGreen->activeSelf());
  // The picture tapped again fades its highlight in again from nothing.
  Tap(b->bg);
  // No frame has run since the tap, so the tap itself must put the alpha back to 0.
  EXPECT_DOUBLE_EQ(Alpha(b), 0);
  Run(0.55);
  EXPECT_DOUBLE_EQ(Alpha(b), 1);
  // Back to the first before its fade-out is over: the late switch-off must not take it away.
  Tap(a->bg);
  Run(0.1);
  Tap(b->bg);
  Run(0.1);
  Tap(a->bg);
  // The 0.6 s outlast the fade-out that the tap on b began, so a switch-off still pending from it
  // would have struck by now.
  Run(0.6);
  EXPECT_TRUE(a->hoverGreen->activeSelf());
  EXPECT_DOUBLE_EQ(Alpha(a), 1);
}

TEST_F(TonyaItemTest, TheHighlightBuysOnceForItsPrice) {
  Store& store = engine.store();
  // One coin short of the price: neither the item, the coins nor the first-purchase mark may
  // change.
  store.SetInt("GameMoney", 149);
  Tap(a->bg);
  Tap(a->hoverGreen);
  EXPECT_EQ(store.GetInt("Pies"), 0);
  EXPECT_EQ(store.GetInt("GameMoney"), 149);
  EXPECT_FALSE(store.HasKey("FirstPurchase"));
  store.SetInt("GameMoney", 300);
  Tap(a->hoverGreen);
  EXPECT_EQ(store.GetInt("Pies"), 1);
  EXPECT_EQ(store.GetInt("GameMoney"), 150);
  EXPECT_EQ(store.GetInt("FirstPurchase"), 1);
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(purse->label->text, "150");
  EXPECT_FALSE(a->priceLabel->activeSelf());
  EXPECT_FALSE(a->hoverGreen->activeSelf());
  // Called directly, past the hidden highlight, so PurchaseItem itself must refuse an owned item.
  // The 150 coins left equal the price, and a second sale would show as 0.
  a->PurchaseItem();
  EXPECT_EQ(store.GetInt("GameMoney"), 150) << "what is owned is not sold again";
  Tap(a->bg);
  EXPECT_FALSE(a->hoverGreen->activeSelf()) << "an owned item is not offered again";
}

TEST_F(TonyaItemTest, TheSelectionReadsAsNoneOnceItsSceneIsGone) {
  Tap(b->bg);
  ASSERT_EQ(TonyaItem::currentSelected.get(), b);
  // The static selection must read as null here instead of pointing into the replaced scene. The
  // fixture's own raw pointers have no such protection and must not be followed after this line.
  engine.AdoptScene(std::make_unique<Scene>(engine, "Next"));
  EXPECT_EQ(TonyaItem::currentSelected.get(), nullptr);
}

}  // namespace
}  // namespace zh
