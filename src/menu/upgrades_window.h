// The training yard: the heroine's five skills for coins, her picture, the coin counter and the way
// to earn coins.
#pragma once

#include "menu/cloud_window.h"

namespace zh {

class UpgradesWindow : public CloudWindow {
 public:
  static void Describe(TypeBuilder<UpgradesWindow>&) {}

 protected:
  Layout Where() const override { return {4, 3.7, 7, 0, -10}; }
};

}  // namespace zh
