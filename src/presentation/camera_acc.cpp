#include "presentation/camera_acc.h"

#include "platform/type_registry.h"

namespace zh {

void CameraAcc::Describe(TypeBuilder<CameraAcc>& t) { t.Field("maxX", &CameraAcc::maxX); }

}  // namespace zh
