// What a long play must never do, checked as it happens: write a key outside the catalogue's range,
// let progress go back, let the coins go below zero, or leave behind an object it made.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zh {

class Engine;
class Scene;

class CampaignChecks {
 public:
  // An object a scene makes (a thrown item, a mark, a sound) is gone within this much game time.
  static constexpr double kMaxObjectLife = 10;

  // Hears every write of the engine's store and sees every scene before it is replaced.
  void Watch(Engine& engine);
  void Stop();
  // Looks for objects the running scene made that have outlived their use.
  void CheckObjects(Scene& scene, bool leaving);
  // Learns the store names a scene's weapons and items use.
  void Learn(const Scene& scene);

  // The first faults found, each with the game time it was found at.
  const std::vector<std::string>& faults() const { return faults_; }
  void Fault(const std::string& what);
  // Coins the store lost to purchases since this was last asked.
  int TakeSpent();

 private:
  void Heard(const std::string& key, std::optional<int> value);

  Engine* engine_ = nullptr;
  std::set<std::string> storeNames_;
  std::set<const void*> reported_;
  std::vector<std::string> faults_;
  int spent_ = 0;
};

}  // namespace zh
