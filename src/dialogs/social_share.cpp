/*
 * Builds the share links from the fixed texts and the current settings, and hands them to the
 * engine to open.
 */
#include "dialogs/social_share.h"

#include "platform/engine.h"
#include "platform/settings.h"
#include "platform/url.h"

namespace zh {

namespace {

// Filled with the defaults on first use, so links can be built before Configure runs.
nlohmann::json& Current() {
  static nlohmann::json settings = Settings::Defaults();
  return settings;
}

}  // namespace

// Replaces the whole set without merging: a default key absent from the new settings then reads as
// "".
void SocialShare::Configure(const nlohmann::json& settings) { Current() = settings; }

std::string SocialShare::Setting(const std::string& key) {
  const nlohmann::json& s = Current();
  // A value that is not a string, such as a number, also gives "".
  auto it = s.find(key);
  return it != s.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string SocialShare::FeedLink() {
  return ShareUrl() + "?app_id=" + AppId() + "&link=" + UrlEscape(linkAndroid()) +
         "&picture=" + UrlEscape(pictureLink()) + "&name=" + UrlEscape(name) +
         "&caption=" + UrlEscape(caption) + "&description=" + UrlEscape(description) +
         "&redirect_uri=" + UrlEscape(redirectUri());
}

std::string SocialShare::TweetLink() {
  return Address() + "?text=" + UrlEscape(description) + "&picture=" + UrlEscape(pictureLink()) +
         "&url=" + UrlEscape(linkAndroid());
}

void SocialShare::ShareFB(Engine& engine) { engine.OpenUrl(FeedLink()); }

void SocialShare::ShareTwitter(Engine& engine) { engine.OpenUrl(TweetLink()); }

}  // namespace zh
