// A thing of grandma Tonya's small shop: a tap on its picture highlights it with Tonya's voice, a
// tap on the highlight buys it for coins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class MoneyManager;
class TextLabel;

class TonyaItem : public Component {
 public:
  static void Describe(TypeBuilder<TonyaItem>& t);

  static constexpr double kFadeIn = 0.5, kFadeOut = 0.3;

  Ref<MoneyManager> moneyManager;
  Ref<TextLabel> buyLabel;
  ObjectRef bg;
  ObjectRef hoverGreen;
  ObjectRef priceLabel;
  int price = 0;
  std::string nameInPlayerPrefs;
  ObjectRef soundObject;
  std::vector<std::string> voicesPath;
  std::vector<std::string> voicesPathBuy;
  // The item whose highlight shows; a handle, so once its scene is gone it reads as none.
  static inline Ref<TonyaItem> currentSelected;

  void OnEnable() override;
  void OnDisable() override;

  void Hover(bool active);
  void OffHover();
  void PurchaseItem();
  void PlayVoice(const std::string& path);
  void OnTap(const GestureEvent& e);
  bool Owned() const;

 private:
  void Fade(double from, double to, double time);

  uint64_t tapId_ = 0;
};

}  // namespace zh
