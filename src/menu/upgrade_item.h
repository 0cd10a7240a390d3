// One of the heroine's five skills in the training yard: its level as pips, a selection highlight,
// and the plus button that sells the next level for the price written on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/market_types.h"
#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class MoneyManager;
class TextLabel;

class UpgradeItem : public Component {
 public:
  static void Describe(TypeBuilder<UpgradeItem>& t);

  static constexpr int kMaxLevel = 5;
  static constexpr int kPriceStep = 100;    // level L sells for 100 × (L + 1)
  static constexpr int kNothingLeft = 600;  // the price a level-5 skill shows
  static constexpr double kFadeIn = 0.4, kFadeOut = 0.2;

  UpType type = UpType::SPEED;
  Ref<MoneyManager> moneyManager;
  Ref<TextLabel> plus_title;
  Ref<TextLabel> description_title;
  ObjectRef back, green;
  ObjectRef plus;
  std::vector<ObjectRef> up;
  ObjectRef soundObject;
  ObjectRef tamsa, tamsa_karate;
  std::vector<std::string> voicesPath;
  // The selected skill; a handle, so once its scene is gone it reads as none.
  static inline Ref<UpgradeItem> curItem;

  void OnEnable() override;
  void OnDisable() override;

  void SetUpgrades();
  void ActiveUps(const std::string& key);
  void CheckUpgrades();
  void SetActive(bool active);
  void PlusUp();
  void ActivePlusUp(const std::string& key);
  void PlayVoice(const std::string& path);
  void OnTap(const GestureEvent& e);

  // The saved key of a skill.
  static const char* Key(UpType type);

 private:
  void FadeParts(double from, double to, double time, bool withPrice);
  int Level() const;

  uint64_t tapId_ = 0;
};

}  // namespace zh
