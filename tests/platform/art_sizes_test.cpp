#include "platform/art_sizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zh {
namespace {

TEST(SvgAtSizeTest, TheCanvasBecomesTheSizeAskedForAndThePictureStretchesOverIt) {
  struct Case {
    const char* svg;
    const char* tag;  // the <svg ...> tag afterwards; null: the text is left as it is
  } cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="400" viewBox="0 0 300 400"><g/></svg>)",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="50" viewBox="0 0 300 400" preserveAspectRatio="none">)"},
      // No box: the canvas's own size is where the picture is drawn from.
      {R"(<svg width="300px" height='400' xmlns="http://www.w3.org/2000/svg"><g/></svg>)",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="50" viewBox="0 0 300 400" preserveAspectRatio="none">)"},
      {R"(<?xml version="1.0"?><svg viewBox="-5 0 10 10" preserveAspectRatio="xMidYMid slice" id='a"b'/>)",
       R"(<svg id='a"b' width="90" height="50" viewBox="-5 0 10 10" preserveAspectRatio="none"/>)"},
      // Nothing to stretch from, or nothing that parses: left alone.
      {R"(<svg width="3in" height="4in"><g/></svg>)", nullptr},
      {R"(<svg width="300" height="400)", nullptr},
      {"not a picture", nullptr},
  };
  for (const Case& c : cases) {
    std::string in = c.svg, out = SvgAtSize(in, 90, 50);
    if (!c.tag) {
      EXPECT_EQ(out, in);
      continue;
    }
    size_t at = out.find("<svg");
    ASSERT_NE(at, std::string::npos) << c.svg;
    EXPECT_EQ(out.substr(at, out.find('>', at) + 1 - at), c.tag) << c.svg;
    EXPECT_EQ(out.substr(0, at), in.substr(0, in.find("<svg"))) << "what comes before is kept";
    EXPECT_EQ(out.substr(out.find('>', at) + 1), in.substr(in.find('>', in.find("<svg")) + 1)) << c.svg;
  }
}

TEST(ArtRasterTest, StillPicturesGetTheirSizeAndTheRestAFewBuckets) {
  ArtRequest still{413.6, 200.4, true};
  ArtRaster r = RasterFor(still, true, 8192);
  EXPECT_TRUE(r.exact);
  EXPECT_EQ(r.w, 414);
  EXPECT_EQ(r.h, 200);
  ArtRequest scaling{413.6, 200.4, false};
  r = RasterFor(scaling, true, 8192);
  EXPECT_FALSE(r.exact);
  EXPECT_EQ(r.w, ArtBucketWidth(413.6));
  EXPECT_EQ(r.h, 0);
  // Too large for the renderer's textures: the largest bucket that fits.
  r = RasterFor({9000, 1000, true}, true, 4096);
  EXPECT_FALSE(r.exact);
  EXPECT_LE(r.w, 4096);
  // A bitmap has the one size it has.
  r = RasterFor(still, false, 8192);
  EXPECT_EQ(r.w, 0);
  EXPECT_EQ(r.h, 0);
  // Different rasters of one file are different keys; the same raster of two files too.
  EXPECT_NE(RasterFor(still, true, 8192).Key(3), RasterFor(scaling, true, 8192).Key(3));
  EXPECT_NE(RasterFor(still, true, 8192).Key(3), RasterFor(still, true, 8192).Key(4));
}

TEST(ArtRasterTest, ACrowdOfOnePictureSharesBucketsPastAFewExactSizes) {
  std::vector<uint64_t> sizes;
  for (size_t i = 0; i < kMostExactSizes; ++i) {
    ArtRaster r = RasterForFile({100.0 + i, 50, true}, true, 8192, 3, sizes);
    ASSERT_TRUE(r.exact) << i;
    sizes.push_back(r.Key(3));
  }
  // A bucket already made does not count against the exact ones.
  sizes.push_back(RasterFor({300, 150, false}, true, 8192).Key(3));
  ArtRaster more = RasterForFile({200, 100, true}, true, 8192, 3, sizes);
  EXPECT_FALSE(more.exact);
  EXPECT_EQ(more.w, ArtBucketWidth(200));
  // A size the file has already stays exact.
  EXPECT_TRUE(RasterForFile({101, 50, true}, true, 8192, 3, sizes).exact);
}

}  // namespace
}  // namespace zh
