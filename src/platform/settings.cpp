/*
 * Builds a complete set of settings from built-in defaults, which double as the list of known
 * keys. Load finds and reads the file and hands its text to Parse, which checks each entry against
 * Defaults and IsLink before merging it. A failure comes back as false with a message in error,
 * and nothing is kept between calls.
 */
#include "platform/settings.h"

#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/resources.h"

namespace zh {

namespace {

// Line and column (from 1) of a byte offset, for a message a person can act on.
std::string Where(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

bool IsWebAddress(const std::string& s) {
  for (const char* scheme : {"https://", "http://"}) {
    const std::string p = scheme;
    // The strict size test refuses a bare scheme with nothing after it, and the comparison is
    // case-sensitive.
    if (s.size() > p.size() && s.compare(0, p.size(), p) == 0) return true;
  }
  return false;
}

}  // namespace

nlohmann::json Settings::Defaults() {
  return {
      {"shareUrl", "https://www.facebook.com/dialog/feed"},
      {"appId", ""},
      {"twitterAddress", "https://twitter.com/intent/tweet"},
      {"linkAndroid", "https://play.google.com/store/apps/details?id=com.zhovrak.game"},
      {"pictureLink", "https://zhovrak.example/share.png"},
      {"redirectUri", "https://zhovrak.example/"},
      {"okPage", "https://ok.ru/zhovrak"},
      {"vkPage", "https://vk.com/zhovrak"},
      {"sitePage", "https://zhovrak.example/"},
      {"facebookPage", "https://www.facebook.com/zhovrak"},
  };
}

// Every default but appId counts as a link, so a new setting that holds no address must be
// excluded here, or Parse will demand a web address for it.
bool Settings::IsLink(const std::string& key) { return key != "appId" && Defaults().contains(key); }

bool Settings::Parse(const std::string& text, const std::string& file, nlohmann::json& out,
                     std::string& error) {
  out = Defaults();
  nlohmann::json read;
  try {
    read = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts bytes from 1 and Where takes an offset from 0; the test keeps a count of 0
    // from wrapping.
    error = file + ": not valid JSON at " + Where(text, e.byte > 0 ? e.byte - 1 : 0) + " (" + e.what() + ")";
    return false;
  }
  if (!read.is_object()) {
    error = file + ": expected one JSON object of settings";
    return false;
  }
  for (auto& [key, value] : read.items()) {
    auto def = out.find(key);
    if (def == out.end()) {
      error = file + ": unknown setting \"" + key + "\"";
      return false;
    }
    if (!value.is_string()) {
      error = file + ": setting \"" + key + "\" must be a string";
      return false;
    }
    if (IsLink(key) && !IsWebAddress(value.get<std::string>())) {
      error = file + ": setting \"" + key + "\" must be an http:// or https:// address";
      return false;
    }
    out[key] = value;
  }
  return true;
}

bool Settings::Load(const Resources& resources, nlohmann::json& out, std::string& error) {
  std::string file = resources.Find("config/settings.json");
  if (file.empty()) {
    Log::Once("settings-missing", "settings: no config/settings.json; using the built-in links");
    out = Defaults();
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // A failed open sets the fail bit without end of file, so it ends up here.
  if (!in.good() && !in.eof()) {
    error = file + ": cannot be read";
    return false;
  }
  return Parse(ss.str(), file, out, error);
}

}  // namespace zh
