// Text for the web back end: drawn by the browser's canvas in the shipped
// DejaVu Sans, with the line height, wrap and alignment of the SDL text cache.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/draw_list.h"

namespace zh {

class WebText : public TextSource {
 public:
  ~WebText() override;
  const Picture* Get(const std::string& text, int linePx, bool bold, int wrapPx, int align) override;
  void NextFrame(uint64_t keepFrames = 120);

 private:
  struct Entry {
    Picture pic;
    uint64_t lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, bool, int, int>, Entry> entries_;
  uint64_t frame_ = 0;
};

}  // namespace zh
