// A one-shot sound player: a clone of a template plays one sound and removes itself.
#pragma once

#include <string>

#include "platform/component.h"

namespace zh {

class SoundObject : public Component {
 public:
  static void Describe(TypeBuilder<SoundObject>& t);

  void Play(const std::string& path);
  void DestroySelf();
};

}  // namespace zh
