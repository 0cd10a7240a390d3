// A named list of nodes that tweens move along.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace zh {

class Path : public Component {
 public:
  static void Describe(TypeBuilder<Path>& t);

  std::string pathName;
  std::vector<Vec3> nodes;  // world space
};

}  // namespace zh
