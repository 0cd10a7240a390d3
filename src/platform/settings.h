// Deployment settings (share links, the store page, the maker's pages) read from
// config/settings.json over working defaults, strictly: a file that is there must be right.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zh {

class Resources;

class Settings {
 public:
  // The defaults with the file's values over them. A missing file leaves the defaults (logged); a file
  // that is not JSON, holds a key no setting has, a value of the wrong kind or a link that is not an
  // http(s) address is an error: false, and error names the file and the line or the key.
  static bool Load(const Resources& resources, nlohmann::json& out, std::string& error);
  // The same from text, with file naming it in errors.
  static bool Parse(const std::string& text, const std::string& file, nlohmann::json& out,
                    std::string& error);
  static nlohmann::json Defaults();
  // Settings that hold an address to open.
  static bool IsLink(const std::string& key);
};

}  // namespace zh
