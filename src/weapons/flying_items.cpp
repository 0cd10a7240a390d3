#include "weapons/flying_items.h"

#include "platform/type_registry.h"

namespace zh {

void FlyingItems::Describe(TypeBuilder<FlyingItems>& t) {
  t.Static("isBankir", &FlyingItems::isBankir).Static("occuracyOn", &FlyingItems::occuracyOn);
}

}  // namespace zh
