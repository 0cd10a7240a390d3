/*
 * Decides how many pixels wide a picture is rasterised and rewrites SVG text to fit that size.
 * RasterFor picks an exact size or a width bucket, SvgAtSize gives the SVG a canvas of a given
 * size, and IsFlatSvg spots pictures that need no large raster. The SVG functions scan the text
 * without a full XML parser, so markup they cannot read is returned unchanged or reported as not
 * flat.
 */
#include "platform/art_sizes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <vector>

namespace zh {

// Rounds a width up to the next step. For 300, log(300) / log(1.1892) is about 32.9, so step 33
// gives 304. Widths below 4 use 4, and those above 4096 use 4096.
int ArtBucketWidth(double pixelWidth) {
  // Steps of 2^(1/4): a picture is never drawn more than 19% larger than rasterised.
  double px = std::clamp(pixelWidth, 4.0, 4096.0);
  // The constant is a hair below 2^(1/4), so a width that is exactly a step, such as 256, comes
  // out just above 32. Without the 1e-9, ceil would move it up to step 33.
  int step = static_cast<int>(std::ceil(std::log(px) / std::log(1.189207115) - 1e-9));
  return std::min(4096, static_cast<int>(std::lround(std::pow(1.189207115, step))));
}

ArtRaster RasterFor(const ArtRequest& r, bool vector, int maxSide) {
  if (!vector) return {};
  if (r.exact) {
    int w = WholePixels(r.w), h = WholePixels(r.h);
    if (w <= maxSide && h <= maxSide) return {w, h, true};
  }
  // Also reached by exact requests that are too large. With maxSide 2048, an exact 3000 x 500
  // falls in bucket 3444 and is cut to 2048, with height 0.
  return {std::min(ArtBucketWidth(r.w), maxSide), 0, false};
}

namespace {

struct Attr {
  std::string name, value;
};

// The attributes of the tag that starts at `at` ("<svg ..."), and where it ends.
std::vector<Attr> TagAttributes(const std::string& text, size_t at, size_t& end) {
  std::vector<Attr> out;
  size_t i = at + 1;
  while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '>') ++i;
  for (;;) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // An end of npos tells SvgAtSize that the tag could not be read, and it then gives up.
    if (i >= text.size()) return end = std::string::npos, out;
    if (text[i] == '>' || text[i] == '/') {
      end = text.find('>', i);
      return out;
    }
    size_t nameStart = i;
    while (i < text.size() && text[i] != '=' && text[i] != '>' &&
           !std::isspace(static_cast<unsigned char>(text[i])))
      ++i;
    Attr a{text.substr(nameStart, i - nameStart), ""};
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      if (i >= text.size()) return end = std::string::npos, out;
      char quote = text[i];
      // Only quoted values are accepted; an unquoted one makes the whole tag unreadable.
      if (quote != '"' && quote != '\'') return end = std::string::npos, out;
      size_t close = text.find(quote, i + 1);
      if (close == std::string::npos) return end = std::string::npos, out;
      // The raw text is kept with its entities undecoded, so it can be written back as it was.
      a.value = text.substr(i + 1, close - i - 1);
      i = close + 1;
    }
    out.push_back(std::move(a));
  }
}

// A plain length in pixels ("300", "300px"); 0 for anything else.
double PlainPixels(const std::string& v) {
  char* rest = nullptr;
  // strtod leaves the unit in rest: "300px" gives 300 and "px", while "50%" leaves "%" and yields
  // 0.
  double d = std::strtod(v.c_str(), &rest);
  std::string unit = rest ? std::string(rest) : "";
  return d > 0 && (unit.empty() || unit == "px") ? d : 0;
}

}  // namespace

std::string SvgAtSize(const std::string& text, int w, int h) {
  size_t at = text.find("<svg");
  if (at == std::string::npos) return text;
  size_t end = 0;
  std::vector<Attr> attrs = TagAttributes(text, at, end);
  if (end == std::string::npos) return text;
  std::string viewBox, width, height;
  for (const Attr& a : attrs) {
    if (a.name == "viewBox") viewBox = a.value;
    if (a.name == "width") width = a.value;
    if (a.name == "height") height = a.value;
  }
  if (viewBox.empty()) {
    // The canvas's own size is where the picture is drawn from.
    double ow = PlainPixels(width), oh = PlainPixels(height);
    // Sizes such as "100%" give no pixels to build a viewBox from, so the text stays as it is.
    if (ow <= 0 || oh <= 0) return text;
    char box[96];
    std::snprintf(box, sizeof box, "0 0 %.9g %.9g", ow, oh);
    viewBox = box;
  }
  std::string tag = "<svg";
  // These four are written anew below; copying them too would repeat attributes, which XML
  // forbids.
  for (const Attr& a : attrs) {
    if (a.name == "width" || a.name == "height" || a.name == "viewBox" || a.name == "preserveAspectRatio")
      continue;
    // A value containing a double quote must have come in single quotes, so it is wrapped in those
    // again.
    char q = a.value.find('"') == std::string::npos ? '"' : '\'';
    tag += " " + a.name + "=" + q + a.value + q;
  }
  tag += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"" + viewBox +
         "\" preserveAspectRatio=\"none\"";
  bool selfClosing = end > 0 && text[end - 1] == '/';
  tag += selfClosing ? "/>" : ">";
  return text.substr(0, at) + tag + text.substr(end + 1);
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
  // Exactly one svg followed by one rect passes; even a g around the rect fails. Closing tags do
  // not count, as the pattern needs the name right after "<".
  if (tags != std::vector<std::string>{"svg", "rect"}) return false;
  auto attr = [&](size_t from, const char* name) {
    std::smatch m;
    std::string rest = text.substr(from, text.find('>', from) - from);
    // The leading whitespace keeps "x" from matching the end of "rx". A missing attribute reads as
    // empty.
    std::regex re(std::string("\\s") + name + R"re(="([^"]*)")re");
    return std::regex_search(rest, m, re) ? m[1].str() : std::string();
  };
  size_t svgAt = text.find("<svg"), rectAt = text.find("<rect");
  std::string x = attr(rectAt, "x"), y = attr(rectAt, "y");
  if ((!x.empty() && x != "0") || (!y.empty() && y != "0") || !attr(rectAt, "rx").empty()) return false;
  auto full = [&](const char* dim) {
    std::string r = attr(rectAt, dim);
    // The sizes are compared as text, so "300" against "300px" is not full. A rect without a size
    // must not match an svg without one, hence the empty test.
    return r == "100%" || (!r.empty() && r == attr(svgAt, dim));
  };
  return full("width") && full("height");
}

}  // namespace zh
