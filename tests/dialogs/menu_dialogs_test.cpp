// The menu's dialogs in the shipped menu: buying a location, the costume reward, and the earn-coins
// dialog's e-mail rule, shares and links.
#include <gtest/gtest.h>

#include "dialogs/social_share.h"
#include "fight/money_manager.h"
#include "menu/menu_fixture.h"
#include "platform/camera.h"
#include "platform/settings.h"
#include "platform/text_field.h"
#include "platform/text_label.h"
#include "platform/url.h"

namespace zh::test {
namespace {

// Plays through the dialogs of the shipped menu as a player would, and checks coins, saved keys
// and visible icons after each step. The helpers pan the map, set the purse and walk from the map
// to the earn-coins dialog. The tests cover buying a location, the costume reward, the e-mail rule
// and the paid shares, with stress on paying or charging only once when a button is tapped again.
// The last test needs no menu and compares the share links character by character.
class MenuDialogs : public MenuTest {
 protected:
  // The camera panned by a finger on the map's sky, as a player reaches the far places.
  void SwipeMap(double dx) {
    const double y = 4.0;
    // Both ends are turned into screen points before the finger goes down, since the pan moves the
    // camera and would change the conversion. A negative dx drags to the left, which brings places
    // on the right into view.
    Vec2 from = engine->WorldToScreen({0, y, 0});
    Vec2 to = engine->WorldToScreen({dx, y, 0});
    engine->input().PointerDown(from.x, from.y);
    engine->Frame();
    // Ten equal steps with a frame after each, so the drag arrives as movement over time; the
    // tenth lands exactly on the target.
    for (int i = 1; i <= 10; ++i) {
      engine->input().PointerMove(from.x + (to.x - from.x) * i / 10, from.y);
      engine->Frame();
    }
    engine->input().PointerUp(to.x, to.y);
    engine->Frame();
  }

  // Saves at once, so a later check for unsaved changes sees only what the dialog wrote. GetMoney
  // then brings the purse's own static copy in line with the store.
  void Coins(int n) {
    store().SetInt("GameMoney", n);
    store().Save();
    MoneyManager::GetMoney(store());
  }

  AlertEarnMoney* OpenEarn() {
    ToMap();
    Tap(menu->yoga_house);
    Run(0.7);
    Tap(menu->upgradesWindow->earn_btn);
    // Long enough for the e-mail field as well, which appears 0.8 s after the dialog.
    Run(1.0);
    AlertEarnMoney* earn = menu->upgradesWindow->alertEarnMoney.get();
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function without a
    // value and does not compile where one is returned.
    EXPECT_TRUE(earn->object().activeSelf());
    return earn;
  }
};

TEST_F(MenuDialogs, ALockedPlaceOffersItselfForExactlyAThousandCoins) {
  struct Case {
    int level;
    const char* key;
    // How far the map must be dragged to reach the place: the field lies much farther off than the
    // lake.
    double swipe;
  } cases[] = {{1, "LakeIsOpen", -2}, {2, "FieldIsOpen", -8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Removes the first round's purchase, so FirstPurchase is missing again and the place is
    // locked.
    store().DeleteAll();
    ToMap();
    SwipeMap(c.swipe);
    const ObjectRef& place = c.level == 1 ? menu->lake_soon : menu->field_soon;
    const ObjectRef& lock =
        c.level == 1 ? menu->marketsWindow->lake_locked : menu->marketsWindow->field_locked;
    EXPECT_TRUE(Active(lock));
    // One coin short of the price, to test the limit from below; the same dialog is then tried
    // with exactly 1000.
    Coins(999);
    Tap(place);
    Run(0.5);
    AlertOpenNewScene* unlock = menu->alertOpenScene.get();
    ASSERT_TRUE(unlock->object().activeSelf());
    EXPECT_EQ(AlertOpenNewScene::scene, c.level);
    EXPECT_EQ(Active(unlock->lake_icon), c.level == 1);
    EXPECT_EQ(Active(unlock->field_icon), c.level == 2);
    Tap(unlock->by_coins_btn);
    Run(0.5);
    EXPECT_TRUE(unlock->object().activeSelf()) << "too few coins: the dialog stays";
    EXPECT_EQ(store().GetInt("GameMoney"), 999);
    EXPECT_EQ(store().GetInt(c.key), 0);
    EXPECT_FALSE(store().HasKey("FirstPurchase"));

    Coins(1000);
    Tap(unlock->by_coins_btn);
    // Coins, unlock and save all happen on the tap, before the dialog has closed.
    EXPECT_EQ(store().GetInt("GameMoney"), 0);
    EXPECT_EQ(store().GetInt(c.key), 1);
    EXPECT_EQ(store().GetInt("FirstPurchase"), 1);
    EXPECT_FALSE(store().HasUnsavedChanges());
    Run(1.1);
    EXPECT_FALSE(unlock->object().activeSelf());
    EXPECT_FALSE(Active(lock)) << "the map shows the place open at once";
    // The same object that offered the sale now leads into the place, with no dialog between.
    Tap(place);
    Run(0.7);
    EXPECT_EQ(MainMenu::currentWindow, 2);
    EXPECT_EQ(MainMenu::currentLevel, c.level);
  }
}

TEST_F(MenuDialogs, TheUnlockButtonSellsOnlyTheLakeOrTheFieldAndEachOnce) {
  ToMap();
  AlertOpenNewScene* unlock = menu->alertOpenScene.get();
  // A value the dialog would not write itself, so it can be seen that a later purchase leaves an
  // existing mark alone.
  store().SetInt("FirstPurchase", 5);
  // Numbers that name neither the lake (1) nor the field (2): even with enough coins nothing is
  // taken.
  for (int offer : {0, 3, -1}) {
    Coins(5000);
    AlertOpenNewScene::scene = offer;
    unlock->Open();
    Run(0.5);
    Tap(unlock->by_coins_btn);
    EXPECT_EQ(store().GetInt("GameMoney"), 5000) << offer;
    EXPECT_EQ(store().GetInt("LakeIsOpen"), 0);
    EXPECT_EQ(store().GetInt("FieldIsOpen"), 0);
    Tap(unlock->close);
    Run(1.1);
  }
  AlertOpenNewScene::scene = 2;
  unlock->Open();
  Run(0.5);
  Tap(unlock->by_coins_btn);
  // The first tap took 5000 down to 4000. This one comes while the dialog is still closing and
  // must not charge another 1000.
  TapEvent(unlock->by_coins_btn);  // again while it slides away
  EXPECT_EQ(store().GetInt("GameMoney"), 4000);
  EXPECT_EQ(store().GetInt("FirstPurchase"), 5) << "kept as it was";
  Run(1.1);
  unlock->Open();  // the field is open now: nothing left to sell
  Run(0.5);
  Tap(unlock->by_coins_btn);
  EXPECT_EQ(store().GetInt("GameMoney"), 4000);
}

TEST_F(MenuDialogs, TheCostumeRewardShowsBothNewCostumesDeletesTheMarkersAndPaysOnce) {
  store().SetInt("First", 1);
  // Markers from two different locations: the reward shows a costume's icon whichever location it
  // was won in, and uses up the markers as it opens.
  store().SetInt("OpenN10", 1);
  store().SetInt("LAKE_OpenM9", 1);
  ToMap();
  Tap(menu->zhova_house);
  Run(0.8);
  AlertGet100* reward = menu->levelsWindow->alertGet100.get();
  ASSERT_TRUE(reward->object().activeSelf());
  EXPECT_TRUE(Active(reward->m9));
  EXPECT_TRUE(Active(reward->n10));
  EXPECT_FALSE(store().HasKey("OpenN10"));
  EXPECT_FALSE(store().HasKey("LAKE_OpenM9"));
  // Set only now that the reward is open, so the 110 below is these 10 coins plus a single payment
  // of 100.
  Coins(10);
  Tap(reward->getBtn);
  TapEvent(reward->getBtn);
  Run(0.3);
  // A third tap, 0.3 s into the closing, when the object is still active.
  TapEvent(reward->getBtn);
  EXPECT_EQ(store().GetInt("GameMoney"), 110);
  Run(1.0);
  EXPECT_FALSE(reward->object().activeSelf());

  // A later reward shows only its own costume.
  store().SetInt("FIELD_OpenN10", 1);
  // Opening works out the icons afresh, so the m9 icon from the first reward is hidden again.
  reward->Open();
  EXPECT_FALSE(Active(reward->m9));
  EXPECT_TRUE(Active(reward->n10));
}

TEST_F(MenuDialogs, TheAddressMustHoldAnAtSignAndAFullStop) {
  struct Case {
    const char* typed;
    // Only the presence of both characters counts, not their order or what surrounds them, so "@."
    // passes while an address without a full stop fails. Cyrillic letters pass too.
    bool taken;
  } cases[] = {{"a@.", true},
               {".@", true},
               {"@.", true},
               {"tamsa@derevnya.ru", true},
               {"tamsa@derevnya", false},
               {"tamsa.derevnya", false},
               {"", false},
               {"Тамса@деревня.рф", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each address starts with no coins and no subscription, so 100 or 0 coins shows directly
    // whether it was accepted.
    store().DeleteAll();
    AlertEarnMoney* earn = OpenEarn();
    TextField* field = earn->emailInputField.get();
    ASSERT_TRUE(field->object().activeInHierarchy()) << "the field is in 0.8 s after the dialog";
    // Typed text goes to the focused field, so the tap must come before the input, and a frame
    // must pass before the text is read.
    Tap(&field->object());
    EXPECT_TRUE(field->focused());
    engine->input().Text(c.typed);
    engine->Frame();
    EXPECT_EQ(field->text, c.typed);
    Tap(earn->mail_btn);
    EXPECT_EQ(store().GetInt("GameMoney"), c.taken ? 100 : 0);
    EXPECT_EQ(store().GetInt("IsSubscribed"), c.taken ? 1 : 0);
    EXPECT_EQ(Active(earn->error_label), !c.taken);
    EXPECT_EQ(Active(earn->email_done_icon), c.taken);
    EXPECT_EQ(Active(earn->emailObj), !c.taken);
    EXPECT_TRUE(engine->openedUrls().empty()) << "the address goes nowhere";
    for (const auto& [key, value] : store().All()) EXPECT_EQ(key.find('@'), std::string::npos) << key;
  }
}

TEST_F(MenuDialogs, EachShareIsPaidOnceAndBothMakeAllShared) {
  AlertEarnMoney* earn = OpenEarn();
  Tap(earn->fb_share_btn);
  EXPECT_EQ(store().GetInt("GameMoney"), 100);
  EXPECT_EQ(store().GetInt("FBShared"), 1);
  EXPECT_FALSE(store().HasKey("ALLShared"));
  EXPECT_FALSE(Active(earn->fb_share_btn));
  // The purse stays at 100, and the list of opened links below has just two entries, so this tap
  // opened nothing either.
  Tap(earn->fb_share_btn);  // gone: the tap finds nothing to pay
  EXPECT_EQ(store().GetInt("GameMoney"), 100);
  Tap(earn->tw_share_btn);
  EXPECT_EQ(store().GetInt("GameMoney"), 200);
  EXPECT_EQ(store().GetInt("ALLShared"), 1);
  EXPECT_TRUE(Active(earn->share_done_icon));
  EXPECT_FALSE(store().HasUnsavedChanges());
  EXPECT_EQ(engine->openedUrls(),
            (std::vector<std::string>{SocialShare::FeedLink(), SocialShare::TweetLink()}));
  EXPECT_EQ(menu->upgradesWindow->moneyManager->GetComponent<MoneyManager>()->label->text, "200");

  Tap(earn->close);
  Run(1.1);
  // The paid shares are remembered through the saved keys, so a new opening hides both buttons
  // again.
  earn->Open();
  Run(0.5);
  EXPECT_FALSE(Active(earn->fb_share_btn));
  EXPECT_FALSE(Active(earn->tw_share_btn));
  EXPECT_TRUE(Active(earn->share_done_icon));
}

TEST(SocialShareLinks, FeedAndTweetAreBuiltFromTheSettingsWithThePlatformEscaping) {
  // Starts from the defaults and replaces just the fields that go into the links, so the expected
  // strings do not depend on the shipped values.
  nlohmann::json s = Settings::Defaults();
  s["shareUrl"] = "https://fb.example/dialog/feed";
  s["appId"] = "12345";
  s["linkAndroid"] = "https://store.example/app?id=zh";
  s["pictureLink"] = "https://pic.example/p.png";
  s["redirectUri"] = "https://zh.example/back";
  s["twitterAddress"] = "https://tw.example/intent/tweet";
  SocialShare::Configure(s);
  // The escaping uses lower-case hex, turns a space into a plus and a line break into %0a, and
  // escapes each byte of a Cyrillic letter separately.
  const std::string text =
      "%d0%9d%d0%b0%d1%81%d1%82%d0%be%d1%8f%d1%89%d0%b8%d0%b9+%d1%80%d1%83%d1%81%d1%81%d0%ba%d0%b8%d0%b9+"
      "%d1%84%d0%b0%d0%b9%d1%82%d0%b8%d0%bd%d0%b3%21+%d0%91%d0%b8%d1%82%d0%b2%d0%b0+%d0%bd%d0%b5+%d0%bd%d0%"
      "b0+"
      "%d0%b6%d0%b8%d0%b7%d0%bd%d1%8c%2c+%d0%b0+%d0%bd%d0%b0+%d1%81%d0%bc%d0%b5%d1%85%21%0a%d0%a5%d0%b2%d0%b0"
      "%d1%82%d0%b8%d1%82+%d0%b8%d0%b3%d1%80%d0%b0%d1%82%d1%8c+%d0%b2+%d1%84%d0%b5%d1%80%d0%bc%d1%83%2c+%d0%"
      "b8"
      "%d0%b3%d1%80%d0%b0%d0%b9+%d0%b2+%d0%96%d0%be%d0%b2%d1%80%d0%b0%d0%ba%d0%b0%21+%3b)";  // ")" is not
                                                                                             // reserved
  EXPECT_EQ(UrlEscape(SocialShare::description), text);
  // Every parameter value is escaped, so the "?" and "=" inside the store link become %3f and %3d
  // and cannot be taken for parts of the outer query.
  EXPECT_EQ(SocialShare::TweetLink(), "https://tw.example/intent/tweet?text=" + text +
                                          "&picture=https%3a%2f%2fpic.example%2fp.png"
                                          "&url=https%3a%2f%2fstore.example%2fapp%3fid%3dzh");
  const std::string title = UrlEscape("Жоврак: Погоня по деревне");
  EXPECT_NE(title.find("%3a+"), std::string::npos) << "the colon escaped, the space a plus";
  // The title serves as both name and caption. The order of the parameters matters here, as the
  // whole string is compared.
  EXPECT_EQ(SocialShare::FeedLink(),
            "https://fb.example/dialog/feed?app_id=12345"
            "&link=https%3a%2f%2fstore.example%2fapp%3fid%3dzh"
            "&picture=https%3a%2f%2fpic.example%2fp.png&name=" +
                title + "&caption=" + title + "&description=" + text +
                "&redirect_uri=https%3a%2f%2fzh.example%2fback");
  // The configuration is static and would otherwise reach later tests. The checks above are all
  // EXPECT, so this line runs even when one of them fails.
  SocialShare::Configure(Settings::Defaults());
}

}  // namespace
}  // namespace zh::test
