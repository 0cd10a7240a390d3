#include "platform/art_sizes.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <vector>

namespace zh {

int ArtBucketWidth(double pixelWidth) {
  // Steps of 2^(1/4): a picture is never drawn more than 19% larger than rasterised.
  double px = std::clamp(pixelWidth, 4.0, 4096.0);
  int step = static_cast<int>(std::ceil(std::log(px) / std::log(1.189207115) - 1e-9));
  return std::min(4096, static_cast<int>(std::lround(std::pow(1.189207115, step))));
}

bool IsFlatSvg(const std::string& text) {
  // One rectangle of one plain colour over the whole canvas looks the same at
  // any size, so there is no point rasterising it screen-sized.
  if (text.find("url(") != std::string::npos || text.find("transform") != std::string::npos ||
      text.find("stroke") != std::string::npos)
    return false;
  static const std::regex shape(
      R"(<(rect|path|circle|ellipse|line|polyline|polygon|text|image|use|g|svg)\b)");
  std::vector<std::string> tags;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), shape); it != std::sregex_iterator(); ++it)
    tags.push_back((*it)[1]);
  if (tags != std::vector<std::string>{"svg", "rect"}) return false;
  auto attr = [&](size_t from, const char* name) {
    std::smatch m;
    std::string rest = text.substr(from, text.find('>', from) - from);
    std::regex re(std::string("\\s") + name + R"re(="([^"]*)")re");
    return std::regex_search(rest, m, re) ? m[1].str() : std::string();
  };
  size_t svgAt = text.find("<svg"), rectAt = text.find("<rect");
  std::string x = attr(rectAt, "x"), y = attr(rectAt, "y");
  if ((!x.empty() && x != "0") || (!y.empty() && y != "0") || !attr(rectAt, "rx").empty()) return false;
  auto full = [&](const char* dim) {
    std::string r = attr(rectAt, dim);
    return r == "100%" || (!r.empty() && r == attr(svgAt, dim));
  };
  return full("width") && full("height");
}

}  // namespace zh
