#include "presentation/camera_acc.h"

#include <algorithm>

#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

void CameraAcc::OnEnable() {
  // The camera's own source is one of the three the pause's music switch turns off.
  if (auto* source = object().GetComponent<AudioSource>())
    source->SetEnabled(SavedState::MusicOn(engine().store()));
  switch (MainMenu::currentLevel) {
    case 1:
      maxX = kLakeMaxX;
      break;
    case 2:
      maxX = kFieldMaxX;
      break;
    default:
      maxX = kHouseMaxX;
      break;
  }
}

Vec3 CameraAcc::Target(double tilt) const { return {tilt * maxX, 0, kCameraZ}; }

void CameraAcc::Update() {
  const double tilt = std::clamp(engine().input().tilt, -1.0, 1.0);
  Vec3 to = Slerp(object().Position(), Target(tilt), 2 * engine().deltaTime());
  // The pan is sideways only; the swing through the origin would drift the depth.
  to.y = 0;
  to.z = kCameraZ;
  object().SetPosition(to);
}

void CameraAcc::Describe(TypeBuilder<CameraAcc>& t) { t.Field("maxX", &CameraAcc::maxX); }

}  // namespace zh
