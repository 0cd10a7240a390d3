/*
 * Checks query escaping against fixed tables, and what the engine does when asked to open an
 * address. The escape tests are plain calls that compare one returned string per input. The
 * opening test builds an engine over a headless backend that records each address handed to it,
 * then compares that record with the engine's own list, the log and the captured stderr. It does
 * so for a scripted and an unscripted run, because the two must differ in every place but the
 * engine's list.
 */
#include "platform/url.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"

namespace zh {
namespace {

// gtest cannot catch stderr under node; the log holds the same lines there.
#ifdef __EMSCRIPTEN__
constexpr bool kStderrCaught = false;
#else
constexpr bool kStderrCaught = true;
#endif

// Views rather than C strings, so a row can hold a zero byte: the control-byte row passes its
// length, 3, since the literal alone would end at its leading zero.
struct EscapeCase {
  std::string_view text;
  std::string_view escaped;
};

// Escaping works byte by byte with lower-case hex: a two-byte UTF-8 letter gives two escapes, and
// two spaces in a row give two plus signs, not one.
TEST(UrlEscapeTest, Table) {
  const EscapeCase cases[] = {
      {"", ""},
      {" ", "+"},
      {"a b  c", "a+b++c"},
      {"\n", "%0a"},
      {std::string_view("\0\x01\x1f", 3), "%00%01%1f"},
      {"\x7f", "%7f"},
      {"\xD0\x96", "%d0%96"},  // Ж
      {"\xD0\x96\xD0\xBE\xD0\xB2\xD1\x80\xD0\xB0\xD0\xBA", "%d0%96%d0%be%d0%b2%d1%80%d0%b0%d0%ba"},
      {"-_.~()*", "-_.~()*"},
      {"AZaz09", "AZaz09"},
      {"50% off?", "50%25+off%3f"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEscape(c.text), c.escaped) << "text: " << c.text;
}

TEST(UrlEscapeTest, ReservedCharacters) {
  const std::pair<char, std::string_view> reserved[] = {
      {'@', "%40"}, {'&', "%26"}, {';', "%3b"},  {':', "%3a"}, {'<', "%3c"},  {'>', "%3e"}, {'=', "%3d"},
      {'?', "%3f"}, {'"', "%22"}, {'\'', "%27"}, {'/', "%2f"}, {'\\', "%5c"}, {'!', "%21"}, {'#', "%23"},
      {'%', "%25"}, {'+', "%2b"}, {'$', "%24"},  {',', "%2c"}, {'{', "%7b"},  {'}', "%7d"}, {'|', "%7c"},
      {'^', "%5e"}, {'[', "%5b"}, {']', "%5d"},  {'`', "%60"},
  };
  for (const auto& [ch, escaped] : reserved) EXPECT_EQ(UrlEscape(std::string(1, ch)), escaped) << ch;
}

// Every printable ASCII byte outside the reserved set passes through.
TEST(UrlEscapeTest, OtherPrintableBytesUnchanged) {
  // The 25 characters of the table above plus the space, which turns into a plus sign. A change to
  // the reserved set has to be made in both places.
  const std::string_view reserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]` ";
  for (int c = 0x20; c <= 0x7E; ++c) {
    if (reserved.find(static_cast<char>(c)) != reserved.npos) continue;
    const std::string one(1, static_cast<char>(c));
    EXPECT_EQ(UrlEscape(one), one);
  }
}

// A scripted run starts no browser: it says what it would open, so a scenario can check the links.
TEST(OpenUrlTest, AScriptedRunWritesTheAddressInsteadOfOpeningIt) {
  struct Recorder : HeadlessBackend {
    Recorder() : HeadlessBackend(100, 100) {}
    bool OpenUrl(const std::string& url) override {
      asked.push_back(url);
      return true;
    }
    std::vector<std::string> asked;
  };
  for (bool scripted : {true, false}) {
    EngineConfig cfg;
    cfg.scripted = scripted;
    auto backend = std::make_unique<Recorder>();
    // Taken before the move, because the engine owns the backend afterwards; the pointer is good
    // only while this round's engine lives.
    Recorder* rec = backend.get();
    Engine engine(cfg, std::move(backend));
    // The log is cleared and the capture begun after the engine is built, so lines written during
    // its construction cannot reach the comparisons below.
    Log::Clear();
    ::testing::internal::CaptureStderr();
    engine.OpenUrl("https://vk.com/zhovrak?a=1&b=2");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine.openedUrls().size(), 1u);
    EXPECT_EQ(Log::Contains("open URL https://vk.com/zhovrak?a=1&b=2"), scripted);
    // Without a captured stderr the round ends here, so the recorder's list goes unchecked there
    // too.
    if (!kStderrCaught) continue;
    if (scripted) {
      EXPECT_EQ(said, "open URL https://vk.com/zhovrak?a=1&b=2\n");
      EXPECT_TRUE(rec->asked.empty());
    } else {
      EXPECT_EQ(said, "");
      EXPECT_EQ(rec->asked, std::vector<std::string>{"https://vk.com/zhovrak?a=1&b=2"});
    }
  }
}

}  // namespace
}  // namespace zh
