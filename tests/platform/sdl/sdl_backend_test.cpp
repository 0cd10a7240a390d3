/*
 * Runs the SDL back end without a real display or sound card. The input tests push made-up SDL
 * events into the queue, run engine frames that pump them, and read the outcome from gestures,
 * input state or screenshots. Events have to be queued before the Frame call meant to see them,
 * and those pushed together arrive in one pump. The audio test passes in its own clock, so voices
 * end without real waiting, and the settings tests compare loaded values and log lines.
 */
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/probe.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_fixture.h"
#include "platform/settings.h"

namespace zh {
namespace {

using testing::SdlScreen;

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override { root = testing::TempDir("input"); }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::string root;
};

// SDL copies the event into its queue, so the local may go away on return. SDL_TOUCH_MOUSEID as
// which marks a mouse event that stands for a touch.
void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// Finger positions are fractions of the window from 0 to 1, while mouse positions are in pixels.
void PushFinger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

TEST_F(SdlInputTest, FingerTapAndMouseClickAreOneTapEach) {
  SdlScreen s(root);
  s.Start();
  std::vector<Vec2> taps;
  s.engine->gestures().Add(GestureKind::TAP, [&](const GestureEvent& e) { taps.push_back(e.screen); });

  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  PushMouse(SDL_MOUSEBUTTONUP, 100, 50);
  s.engine->Frame();
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_NEAR(taps[0].x, 100, 1e-6);

  // A finger, with the mouse events a touch screen would emulate for it.
  PushFinger(SDL_FINGERDOWN, 0.75f, 0.5f);
  // Same place as the finger: 0.75 * 400 = 300 and 0.5 * 300 = 150. Were this pair counted as
  // well, the finger would give two taps and the size check below would fail.
  PushMouse(SDL_MOUSEBUTTONDOWN, 300, 150, SDL_TOUCH_MOUSEID);
  PushFinger(SDL_FINGERUP, 0.75f, 0.5f);
  PushMouse(SDL_MOUSEBUTTONUP, 300, 150, SDL_TOUCH_MOUSEID);
  s.engine->Frame();
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_NEAR(taps[1].x, 300, 1e-3);  // drawable pixels
  EXPECT_NEAR(taps[1].y, 150, 1e-3);

  // A second finger while the first is down is not a second pointer.
  PushFinger(SDL_FINGERDOWN, 0.1f, 0.1f, 1);
  PushFinger(SDL_FINGERDOWN, 0.9f, 0.9f, 2);
  PushFinger(SDL_FINGERUP, 0.9f, 0.9f, 2);
  PushFinger(SDL_FINGERUP, 0.1f, 0.1f, 1);
  s.engine->Frame();
  ASSERT_EQ(taps.size(), 3u);
  // 0.1 * 400 = 40 is the first finger's position; the second finger would have given 360.
  EXPECT_NEAR(taps[2].x, 40, 1e-3);
}

TEST_F(SdlInputTest, ADoubleClickThatLeavesASceneStartsOneSceneAndOnlyItIsDrawn) {
  test::RegisterTestTypes();
  test::Trace().clear();
  // Each scene has its own background colour and a probe tagged with its letter, so both a pixel
  // and the trace tell which scene is running.
  for (auto [name, colour] : {std::pair{"A", "#ff0000"}, {"B", "#00ff00"}, {"C", "#0000ff"}}) {
    std::string tag = name == std::string("A") ? "a" : name == std::string("B") ? "b" : "c";
    testing::WriteFile(root + "/scenes/" + name + ".json", std::string(R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": {"Camera": {"background": ")") +
                                                               colour + R"("}}},
      {"name": "Button", "components": {"BoxCollider": {"size": [4, 4, 1]}, "TestProbe": {"tag": ")" +
                                                               tag + R"("}}}]})");
  }
  SdlScreen s(root);
  Engine& engine = *s.engine;
  std::vector<std::string> errors;
  ASSERT_TRUE(engine.LoadScene("A", &errors)) << (errors.empty() ? "" : errors[0]);
  auto* a = engine.scene()->FindComponent<test::Probe>();
  int taps = 0;
  // The first tap asks for B and the second for C, so obeying both requests would show up as C or
  // as an extra switch.
  engine.gestures().Add(
      GestureKind::TAP, [&](const GestureEvent&) { engine.RequestScene(taps++ == 0 ? "B" : "C"); },
      a->Handle());
  const uint64_t switches = engine.sceneSwitches();
  auto realFrame = [&] {
    SDL_Delay(16);
    engine.Frame();
  };
  realFrame();
  // A double click on the button, as the window system delivers it: both clicks in one pump.
  for (int i = 0; i < 2; ++i) {
    // The middle of the 400 x 300 screen, where the button stands in front of the camera.
    PushMouse(SDL_MOUSEBUTTONDOWN, 200, 150);
    PushMouse(SDL_MOUSEBUTTONUP, 200, 150);
  }
  realFrame();
  EXPECT_EQ(taps, 2);
  ASSERT_NE(engine.scene(), nullptr);
  EXPECT_EQ(engine.scene()->name(), "B");
  EXPECT_EQ(engine.sceneSwitches(), switches + 1);
  // Cleared once B is up: an "a." or "c." entry after this means the old scene still runs or the
  // second request was obeyed.
  test::Trace().clear();
  for (int i = 0; i < 20; ++i) {
    realFrame();
    // Checks frames 4, 9, 14 and 19, since each read goes through a screenshot file. The corner
    // pixel shows only background, which is pure green in B and pure red in A.
    if (i % 5 == 4) {
      testing::Rgb px = s.Pixel(10, 10);
      EXPECT_EQ(px.r, 0) << "frame " << i << ": the old scene is on screen";
      EXPECT_EQ(px.g, 255) << "frame " << i;
    }
  }
  EXPECT_EQ(engine.scene()->name(), "B");
  EXPECT_EQ(engine.sceneSwitches(), switches + 1);
  EXPECT_TRUE(test::TraceOf("a.").empty());
  EXPECT_TRUE(test::TraceOf("c.").empty());
}

TEST_F(SdlInputTest, FramesAreHeldToTheDisplaysRefreshWhateverTheRendererClaims) {
  // The software renderer returns from its present at once, vsync or not.
  SdlOptions opt;
  opt.pace = 1;
  SdlScreen s(root, 200, 150, opt);
  s.Start();
  s.engine->Frame();
  const uint64_t start = SDL_GetPerformanceCounter();
  // Thirty frames must take at least (30 - 0.5) / 60, about 0.49 s. There is no upper limit, so a
  // slow machine does not fail the test.
  constexpr int kFrames = 30;
  for (int i = 0; i < kFrames; ++i) s.engine->Frame();
  const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  // The offscreen display names no refresh rate: 60 Hz, and never a frame more.
  EXPECT_GE(seconds, (kFrames - 0.5) / 60.0);
}

TEST_F(SdlInputTest, KeysTiltSmoothlyAndBackTypeAndFocus) {
  SdlScreen s(root);
  s.Start();
  // Gives up after 300 rounds, at least 1.5 s, so a tilt that never arrives fails the next
  // expectation instead of hanging the test.
  auto pumpUntil = [&](auto done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      s.engine->Frame();
      SDL_Delay(5);
    }
  };
  PushKey(SDL_KEYDOWN, SDLK_RIGHT);
  s.engine->Frame();
  // Tilt follows real time: 30 ms is enough to leave 0 but too short to reach 1.
  SDL_Delay(30);
  s.engine->Frame();
  double early = s.engine->input().tilt;
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 1) << "ramps, does not jump";
  // The loop would also stop beyond 1, so the exact comparison after it proves that the ramp is
  // clamped.
  pumpUntil([&] { return s.engine->input().tilt >= 1; });
  EXPECT_DOUBLE_EQ(s.engine->input().tilt, 1);
  PushKey(SDL_KEYUP, SDLK_RIGHT);
  pumpUntil([&] { return s.engine->input().tilt <= 0; });
  EXPECT_DOUBLE_EQ(s.engine->input().tilt, 0);

  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  s.engine->Frame();
  EXPECT_TRUE(s.engine->input().backPressed);
  // SDL reports Android's back button as this key, so it has to set the same flag as Escape.
  PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
  s.engine->Frame();
  EXPECT_TRUE(s.engine->input().backPressed);

  s.backend->StartTextInput();
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::strcpy(t.text.text, "жо");
  SDL_PushEvent(&t);
  // Backspace arrives as a key and not as text, so it is counted separately and typed keeps both
  // letters.
  PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
  s.engine->Frame();
  EXPECT_EQ(s.engine->input().typed, "жо");
  EXPECT_EQ(s.engine->input().backspaces, 1);
  s.backend->StopTextInput();

  int lost = 0;
  s.engine->onFocusLost = [&] { lost++; };
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&w);
  SDL_PushEvent(&w);  // a repeat changes nothing
  s.engine->Frame();
  EXPECT_TRUE(s.engine->input().focusLost);
  EXPECT_EQ(lost, 1);
  SDL_Delay(200);
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&w);
  // Called directly, so that the test and not Frame takes the next FrameSeconds. The 200 ms spent
  // away would break the 0.1 s limit if they were counted.
  s.backend->PumpEvents(*s.engine);
  EXPECT_LT(s.backend->FrameSeconds(), 0.1) << "the time away is not a frame";

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  s.engine->Frame();
  EXPECT_TRUE(s.engine->quitRequested());
}

// Writes silence as 16-bit mono PCM and returns the path, for use inside a SoundClip initialiser.
// 0.5 s gives 4000 samples, or 8000 data bytes. Numbers are copied in host byte order, so the host
// must be little-endian like the format.
std::string WriteWav(const std::string& path, double seconds) {
  const uint32_t rate = 8000, n = static_cast<uint32_t>(rate * seconds);
  std::string d;
  auto u32 = [&](uint32_t v) { d.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { d.append(reinterpret_cast<const char*>(&v), 2); };
  d += "RIFF";
  // Counts what follows this field: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the data
  // header make 36, plus the samples.
  u32(36 + n * 2);
  d += "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  d += "data";
  u32(n * 2);
  d.append(n * 2, '\0');
  testing::WriteFile(path, d);
  return path;
}

TEST(SdlAudioTest, VoicesLastTheirLengthWithTheDummyDevice) {
  testing::UseOffscreenDrivers();
  std::string root = testing::TempDir("audio");
  SoundClip clip{"hit", WriteWav(root + "/sounds/hit.wav", 0.5), 0.5};
  SoundClip song{"song", WriteWav(root + "/sounds/song.wav", 0.2), 0.2};
  SoundClip broken{"bad", root + "/sounds/none.wav", 0};
  ASSERT_EQ(SDL_Init(0), 0);
  {
    // The inner scope destroys the player before SDL_Quit runs.
    SdlAudio audio;
    EXPECT_TRUE(audio.Open());
    // Tick takes the current time, not a step; the voices below start at 10.
    audio.Tick(10);
    int a = audio.Play(clip, false, 1);
    int b = audio.Play(clip, false, 0.5);
    int m = audio.Play(song, true, 1);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio.Playing(a));
    audio.Stop(a);
    EXPECT_FALSE(audio.Playing(a));
    EXPECT_TRUE(audio.Playing(b));
    // b lasts 0.5 s and has used 0.3 here. The paused stretch up to 20 is not counted, and 20.3
    // brings it to 0.6, past its end.
    audio.Tick(10.3);
    audio.PauseAll(true);
    audio.Tick(20);
    audio.PauseAll(false);
    EXPECT_TRUE(audio.Playing(b)) << "time away does not use the sound up";
    audio.Tick(20.3);
    EXPECT_FALSE(audio.Playing(b));
    EXPECT_TRUE(audio.Playing(m)) << "a loop plays until stopped";
    audio.Stop(m);
    EXPECT_FALSE(audio.Playing(m));
    EXPECT_EQ(audio.Play(broken, false, 1), 0) << "nothing to play, no length";
  }
  {
    SdlAudio silent;  // never opened: no device
    silent.Tick(1);
    int v = silent.Play(clip, false, 1);
    EXPECT_TRUE(silent.Playing(v));
    // 0.6 s after the start, past the clip's 0.5 s: without a device the clip's stated length
    // still ends the voice.
    silent.Tick(1.6);
    EXPECT_FALSE(silent.Playing(v));
  }
  SDL_Quit();
  std::filesystem::remove_all(root);
}

TEST(SettingsTest, DefaultsFileValuesAndBadFiles) {
  std::string root = testing::TempDir("settings");
  Resources none({root});
  Log::Clear();
  auto d = Settings::Load(none);
  EXPECT_EQ(d["shareUrl"], "https://www.facebook.com/dialog/feed");
  EXPECT_EQ(d["makerPages"].size(), 4u);

  // Values are judged key by key: appId is taken, storePage has the wrong type and stays a string,
  // and the missing twitterAddress keeps its default.
  testing::WriteFile(root + "/config/settings.json", R"({"appId": "42", "storePage": 7, "extra": true})");
  Resources some({root});
  auto s = Settings::Load(some);
  EXPECT_EQ(s["appId"], "42");
  EXPECT_TRUE(s["storePage"].is_string()) << "a number for a link is refused";
  EXPECT_TRUE(Log::Contains("storePage"));
  EXPECT_EQ(s["twitterAddress"], "https://twitter.com/intent/tweet");

  testing::WriteFile(root + "/config/settings.json", "{ not json");
  Resources bad({root});
  Log::Clear();
  auto b = Settings::Load(bad);
  EXPECT_EQ(b["twitterAddress"], "https://twitter.com/intent/tweet");
  EXPECT_TRUE(Log::Contains("not a JSON object"));
  std::filesystem::remove_all(root);
}

TEST(SettingsTest, ShippedFileHasEveryKey) {
  Resources shipped({ZH_ASSETS_DIR});
  Log::Clear();
  auto s = Settings::Load(shipped);
  EXPECT_FALSE(Log::Contains("settings:"));
  // items() refers to the object it is called on, so the defaults are held in a local for the
  // whole loop.
  const nlohmann::json defaults = Settings::Defaults();
  for (auto& [key, value] : defaults.items()) EXPECT_TRUE(s.contains(key)) << key;
}

}  // namespace
}  // namespace zh
