// Every game test runs with the game's types registered before any test
// body can change a static: the values the statics have then are the ones
// Types().ResetStatics() gives back to each test.
#include <gtest/gtest.h>

#include "app/game_types.h"

namespace {

class GameTypes : public ::testing::Environment {
 public:
  void SetUp() override { zh::RegisterGame(); }
};

// Added before main runs; its SetUp comes after every static is initialised.
::testing::Environment* const kGameTypes = ::testing::AddGlobalTestEnvironment(new GameTypes);

}  // namespace
