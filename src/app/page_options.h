// The web page's options, read from its address (?scene=GameScene&costume=2)
// instead of a command line, with a message for the page when one is wrong.
#pragma once

#include <cstdint>
#include <string>

namespace zh {

class Resources;

struct PageOptions {
  std::string scene;  // "" until parsed: the menu once it exists, else the house fight
  int costume = 0;
  uint64_t seed = 1;
  bool log = false;
  bool memoryStore = false;  // store=memory: play without saving
};

// query: the address's "?a=b&c=d" part (the "?" may be missing). False with a
// message in Russian for the player when an option is unknown or out of range.
bool ParsePageOptions(const std::string& query, const Resources& resources, PageOptions& out,
                      std::string& problem);

}  // namespace zh
