// Grandma Tonya's small shop window: a coin counter and the way to earn coins.
#pragma once

#include "menu/cloud_window.h"

namespace zh {

class BabaTonyaWindow : public CloudWindow {
 public:
  static void Describe(TypeBuilder<BabaTonyaWindow>&) {}

 protected:
  Layout Where() const override { return {3, 4.23, 6.5, 0, -9.5}; }
};

}  // namespace zh
