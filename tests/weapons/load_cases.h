// Scene texts that must load, or must fail with the first error naming the given places.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_types.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace zh::test {

struct LoadCase {
  const char* what;
  std::string scene;
  std::vector<std::string> mustName;  // empty: it loads
};

inline void ExpectLoads(const std::vector<LoadCase>& cases, const std::string& file) {
  RegisterGame();
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    std::vector<std::string> errors;
    auto scene = LoadSceneFromText(engine, "T", c.scene, file, errors);
    if (c.mustName.empty()) {
      for (auto& e : errors) ADD_FAILURE() << e;
      EXPECT_NE(scene, nullptr);
      continue;
    }
    EXPECT_EQ(scene, nullptr);
    ASSERT_FALSE(errors.empty());
    for (const auto& frag : c.mustName)
      EXPECT_NE(errors.front().find(frag), std::string::npos)
          << "\"" << frag << "\" not in\n  " << errors.front();
  }
}

}  // namespace zh::test
