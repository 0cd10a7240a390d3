// The share links of the game (a feed post, a tweet) and the other addresses the game opens, all
// from the deployment's settings; opened in the system browser, never through a shell.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zh {

class Engine;

class SocialShare {
 public:
  // The game's title, also the share's name and caption.
  static constexpr const char* name = "Жоврак: Погоня по деревне";
  static constexpr const char* caption = "Жоврак: Погоня по деревне";
  static constexpr const char* description =
      "Настоящий русский файтинг! Битва не на жизнь, а на смех!\nХватит играть в ферму, играй в Жоврака! ;)";

  // Takes the settings the app read at start (the built-in defaults until then).
  static void Configure(const nlohmann::json& settings);

  static std::string AppId() { return Setting("appId"); }
  static std::string ShareUrl() { return Setting("shareUrl"); }
  static std::string linkAndroid() { return Setting("linkAndroid"); }
  static std::string pictureLink() { return Setting("pictureLink"); }
  static std::string redirectUri() { return Setting("redirectUri"); }
  static std::string Address() { return Setting("twitterAddress"); }
  // Any setting by its key; "" for a key no setting has.
  static std::string Setting(const std::string& key);

  static std::string FeedLink();
  static std::string TweetLink();
  static void ShareFB(Engine& engine);
  static void ShareTwitter(Engine& engine);
};

}  // namespace zh
