#include "platform/settings.h"

#include <fstream>

#include "platform/log.h"
#include "platform/resources.h"

namespace zh {

nlohmann::json Settings::Defaults() {
  return {
      {"shareUrl", "https://www.facebook.com/dialog/feed"},
      {"appId", ""},
      {"twitterAddress", "https://twitter.com/intent/tweet"},
      {"linkAndroid", "https://play.google.com/store/apps/details?id=com.zhovrak.game"},
      {"pictureLink", "https://zhovrak.example/share.png"},
      {"redirectUri", "https://zhovrak.example/"},
      {"storePage", "https://play.google.com/store/apps/details?id=com.zhovrak.game"},
      {"makerPages",
       {"https://ok.ru/zhovrak", "https://vk.com/zhovrak", "https://www.facebook.com/zhovrak",
        "https://twitter.com/zhovrak"}},
  };
}

nlohmann::json Settings::Load(const Resources& resources) {
  nlohmann::json out = Defaults();
  std::string file = resources.Find("config/settings.json");
  if (file.empty()) {
    Log::Once("settings-missing", "settings: no config/settings.json; using the built-in links");
    return out;
  }
  std::ifstream in(file);
  nlohmann::json read = nlohmann::json::parse(in, nullptr, false);
  if (read.is_discarded() || !read.is_object()) {
    Log::Write("settings: " + file + " is not a JSON object; using the built-in links");
    return out;
  }
  for (auto& [key, value] : read.items()) {
    auto def = out.find(key);
    // A value of the wrong kind would reach a link builder as garbage.
    if (def != out.end() && def->type() != value.type()) {
      Log::Write("settings: " + file + ": \"" + key + "\" has the wrong type; using the built-in value");
      continue;
    }
    out[key] = value;
  }
  return out;
}

}  // namespace zh
