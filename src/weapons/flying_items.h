// A thrown item in flight (minimal for now: the power flags that other weapons read).
#pragma once

#include "platform/component.h"

namespace zh {

class FlyingItems : public Component {
 public:
  static void Describe(TypeBuilder<FlyingItems>& t);

  static inline bool isBankir = false;
  static inline bool occuracyOn = false;
};

}  // namespace zh
