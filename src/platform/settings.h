// Deployment settings (share links, the store page, the maker's pages) read
// from config/settings.json, with working defaults for every key.
#pragma once

#include <nlohmann/json.hpp>

namespace zh {

class Resources;

class Settings {
 public:
  // Every default key is present in the result; the file's values override them.
  // A missing or malformed file is logged and the defaults stand.
  static nlohmann::json Load(const Resources& resources);
  static nlohmann::json Defaults();
};

}  // namespace zh
