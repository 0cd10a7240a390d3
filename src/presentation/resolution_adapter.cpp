/*
 * Adjusts an object to the shape of the screen when it is enabled. The drawable size is sorted
 * into a class by Classify, the class is kept in a static shared by all adapters, and RecordFor
 * picks this object's record for it. An active record may switch the object off, and it sets the
 * position and optionally the scale; without one the object stays as laid out.
 */
#include "presentation/resolution_adapter.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

// Bounds are upper limits in rising order, so the first match wins and their order matters. For
// example, 1024x600 gives 1.7067, past 1.676667 but within 1.72; 1920x1080 and 1080x1920 both give
// 1.7778, so Screen16x9.
Resolution ResolutionAdapter::Classify(int width, int height) {
  const int longer = std::max(width, height), shorter = std::min(width, height);
  if (shorter <= 0) return Resolution::Other;
  // Single precision from the two integers, as the thresholds were chosen; the one bound between
  // 1024x600 and 16:9 is compared in double.
  const float r = static_cast<float>(longer) / static_cast<float>(shorter);
  if (r <= 1.343334f) return Resolution::Screen4x3;
  if (r <= 1.464546f) return Resolution::Screen16x11;
  if (r <= 1.51f) return Resolution::Screen3x2;
  if (r <= 1.61f) return Resolution::Screen16x10;
  if (r <= 1.676667f) return Resolution::Screen5x3;
  if (static_cast<double>(r) <= 1.72) return Resolution::Screen1024x600;
  if (r <= 1.787778f) return Resolution::Screen16x9;
  return Resolution::Other;
}

Resolution ResolutionAdapter::resolution(const Engine& engine) {
  // None means not computed yet. Classify does not return it, so even Other is kept after the
  // first call.
  if (_resolution == Resolution::None) _resolution = Classify(engine.screenWidth(), engine.screenHeight());
  return _resolution;
}

const RResolutionAdapt* ResolutionAdapter::RecordFor(Resolution r) const {
  switch (r) {
    case Resolution::Screen4x3:
      return &resolution4x3;
    case Resolution::Screen16x11:
      return &resolution16x11;
    case Resolution::Screen3x2:
      return &resolution3x2;
    case Resolution::Screen16x10:
      return &resolution16x10;
    case Resolution::Screen5x3:
      return &resolution5x3;
    case Resolution::Screen1024x600:
      return &resolution1024x600;
    case Resolution::Screen16x9:
      return &resolution16x9;
    default:
      return nullptr;
  }
}

void ResolutionAdapter::OnEnable() {
  const RResolutionAdapt* record = RecordFor(resolution(engine()));
  if (!record || !record->active) return;
  SceneObject& o = object();
  if (!record->enabled) {
    // Its children too, so that switching the object on again later does not bring them back.
    auto off = [](auto& self, SceneObject& obj) -> void {
      for (const auto& child : obj.children()) self(self, *child);
      obj.SetActive(false);
    };
    // There is no return after this: a hidden object still gets its position and scale, ready for
    // being switched on later.
    off(off, o);
  }
  // The record holds single-precision values.
  o.localPosition = {static_cast<float>(record->position.x), static_cast<float>(record->position.y),
                     o.localPosition.z};
  // Only x decides, and y is then copied as it stands, so a record that sets x must set y too.
  if (record->scale.x != 0)
    o.localScale = {static_cast<float>(record->scale.x), static_cast<float>(record->scale.y), 1};
}

void ResolutionAdapter::Describe(TypeBuilder<ResolutionAdapter>& t) {
  t.Field("resolution16x9", &ResolutionAdapter::resolution16x9)
      .Field("resolution16x10", &ResolutionAdapter::resolution16x10)
      .Field("resolution16x11", &ResolutionAdapter::resolution16x11)
      .Field("resolution3x2", &ResolutionAdapter::resolution3x2)
      .Field("resolution4x3", &ResolutionAdapter::resolution4x3)
      .Field("resolution1024x600", &ResolutionAdapter::resolution1024x600)
      .Field("resolution5x3", &ResolutionAdapter::resolution5x3)
      .Static("_resolution", &ResolutionAdapter::_resolution);
}

}  // namespace zh
