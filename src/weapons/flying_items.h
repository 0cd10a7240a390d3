// A thrown item in flight: a clone of its template that flies along its path past the three depth
// lines, checking at each whether it meets Zhovrak there.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace zh {

class Store;
class Zhovrak;

class FlyingItems : public Component {
 public:
  static void Describe(TypeBuilder<FlyingItems>& t);

  // Set by the super weapons: a hit pays 20 coins instead of 10; the flight is fast, aims at
  // Zhovrak and needs no overlap.
  static inline bool isBankir = false;
  static inline bool occuracyOn = false;

  static constexpr double kLinesPerFlight = 3;
  static constexpr double kAccurateLineTime = 0.2;
  static constexpr double kBreakTime = 0.4;
  static constexpr double kSpinPerFrame = 10;
  static constexpr int kCoins = 10;
  static constexpr int kBankirCoins = 20;
  // What the market writes for a thrown item: whole seconds of flight, and a damage that neither
  // heals nor takes more than a whole life. A save outside them is read as the nearest.
  static constexpr int kMinFlightSeconds = 1;
  static constexpr int kMaxFlightSeconds = 5;
  static constexpr int kMinDamage = 1;
  static constexpr int kMaxDamage = 100;

  float timeForOneLine = 1.0f / 3;
  float damage = 1;
  std::string nameInPP;
  std::vector<int> indexes;  // sorting order while passing line 0, 1, 2
  std::string pathName;
  std::string SFXPath;
  std::vector<std::string> voicePath;
  bool rotate = true;
  int line = 2;  // state

  void OnEnable() override;
  void Update() override;

  void Fly();
  void Check();
  void SelfDestroy();
  void FinalDestroy();

  // The saved flight time and damage of an item, read within what the market writes.
  static int SavedFlightSeconds(const Store& store, const std::string& storeName);
  static int SavedDamage(const Store& store, const std::string& storeName);

  // The scenery stun a miss on the far line sets off at (x, y) in a location (0 house, 1 lake,
  // 2 field): the names of Zhovrak's methods, in the order they are called.
  static std::vector<const char*> StunsAt(int level, double x, double y);

 private:
  Zhovrak* Target() const;
  bool Hits(const Zhovrak& z) const;
  void OnHit(Zhovrak& z);
  void OnMiss(Zhovrak& z);
  double Scaled(double seconds) const;
};

}  // namespace zh
