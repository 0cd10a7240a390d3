// Child of store_crash_harness: saves generation after generation until it is killed, telling the
// harness on stdout what it is doing ("open", "close", "gen N") so kills can be placed and checked.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "crash_kill.h"
#include "platform/log.h"
#include "platform/store.h"

namespace {

using namespace zh;

// Must match the harness.
constexpr int kGroupSize = 10;
constexpr int kPadPerKey = 40;

using crash::Tell;

std::string GroupKey(int k) { return "G" + std::to_string(k); }

// Rows sorting between the group keys, so one save touches many pages, not one.
void EnsurePadding(zh::Store& store) {
  const std::string pad(60, 'p');
  const auto PadKey = [&](int k, int j) { return GroupKey(k) + "/" + std::to_string(j) + pad; };
  if (store.HasKey(PadKey(kGroupSize - 1, kPadPerKey - 1))) return;
  for (int k = 0; k < kGroupSize; ++k)
    for (int j = 0; j < kPadPerKey; ++j) store.SetInt(PadKey(k, j), j);
  store.Save();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s STORE_PATH START_GENERATION\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  long long generation = std::strtoll(argv[2], nullptr, 10);
  zh::Log::SetEcho(true);
  std::mt19937 rng(static_cast<unsigned>(getpid()));

  for (;;) {
    Tell("open");
    auto store = zh::Store::Open(path);
    if (!store || !store->Persistent()) {
      std::fprintf(stderr, "store_crash_writer: %s did not open as a file store\n", path.c_str());
      return 3;
    }
    EnsurePadding(*store);
    // Short stretches between reopens, so kills also land in close and open.
    for (int n = 1 + static_cast<int>(rng() % 30); n > 0; --n) {
      ++generation;
      for (int k = 0; k < kGroupSize; ++k) store->SetInt(GroupKey(k), static_cast<int>(generation));
      store->Save();
      if (store->HasUnsavedChanges()) {
        std::fprintf(stderr, "store_crash_writer: save of generation %lld failed\n", generation);
        return 4;
      }
      Tell("gen " + std::to_string(generation));
    }
    Tell("close");
  }
}
