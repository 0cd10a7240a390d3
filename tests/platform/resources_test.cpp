// Sound lengths read from the files themselves: WAV as built, MP3 as the web build ships them.
#include "platform/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zh {
namespace {

namespace fs = std::filesystem;

TEST(SoundLengthTest, Mp3LengthCountsItsFrames) {
  if (std::system("command -v lame >/dev/null 2>&1 && command -v sox >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "lame or sox is not installed (bash scripts/web.sh installs them)";
  const fs::path dir = fs::temp_directory_path() / ("zh_mp3_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (double seconds : {0.25, 1.0, 2.5}) {
    const std::string wav = (dir / "t.wav").string(), mp3 = (dir / "t.mp3").string();
    const std::string make = "sox -n -r 22050 -c 1 " + wav + " synth " + std::to_string(seconds) +
                             " sine 440 && lame --quiet -V 5 " + wav + " " + mp3;
    ASSERT_EQ(std::system(make.c_str()), 0);
    auto len = Mp3Length(mp3);
    ASSERT_TRUE(len.has_value()) << seconds;
    // The encoder's tag frame, delay and padding are not sound.
    EXPECT_NEAR(*len, seconds, 0.005) << seconds;
    EXPECT_FALSE(WavLength(mp3).has_value());
    EXPECT_FALSE(Mp3Length(wav).has_value());
  }
  std::ofstream(dir / "junk.mp3") << "ID3 but nothing after it";
  EXPECT_FALSE(Mp3Length((dir / "junk.mp3").string()).has_value());
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace zh
