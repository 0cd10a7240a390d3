/*
 * Replays a scenario by splitting each line into words, matching them against a table of command
 * forms and calling the handler that the matching row names. Handlers pass input to the engine or
 * read and change its state, and those whose effect needs the game to react step it by fixed
 * frames themselves. Each line yields a code: 0 for done, 1 for a failed check, 2 for a line that
 * cannot be carried out. RunLine stores the line number first, because both kinds of message print
 * it. A failed check is also kept in a flag, so the run goes on and still ends with 1.
 */
#include "app/script_driver.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "app/script_words.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/text_label.h"

namespace zh {

using namespace script;

// One form of a command: its name, the word that picks the form (or none),
// how many words follow the name, the arguments and what it does.
struct ScriptDriver::Command {
  const char* name;
  const char* sub;
  // Both bounds are inclusive: "store set KEY N" is four words and has 3 in both.
  size_t minWords, maxWords;  // after the name, the sub word included
  // Shown in usage texts and not used for parsing. It is "" and not null for a command without
  // arguments, because its first character is read.
  const char* args;
  const char* what;
  int (ScriptDriver::*run)(const Words&);
};

namespace {
// The largest size_t, so the upper bound holds for a line of any length.
constexpr size_t kAny = static_cast<size_t>(-1);
}

const std::vector<ScriptDriver::Command>& ScriptDriver::Table() {
  using D = ScriptDriver;
  // Built once, on the first call. A handler may index its words up to minWords without a check,
  // because RunLine calls it only when the count fits the row. Lowering a minimum here therefore
  // means checking the handler too.
  static const std::vector<Command> table = {
      {"seed", nullptr, 1, 1, "N", "seeds the random numbers (a whole number, 0 to 2^64-1)", &D::Seed},
      {"store", "set", 3, 3, "set KEY N", "writes a whole number to the store", &D::StoreSet},
      {"store", "del", 2, 2, "del KEY", "deletes a key", &D::StoreDel},
      {"store", "clear", 1, 1, "clear", "deletes every key", &D::StoreClear},
      {"load", nullptr, 1, 1, "SCENE", "loads a scene", &D::Load},
      {"run", nullptr, 1, 1, "SECONDS", "runs real seconds in 1/60 s frames (0 to 86400)", &D::RunFor},
      {"tap", nullptr, 1, 1, "NAME", "presses and releases on the object, a frame each", &D::TapOrPress},
      {"press", nullptr, 1, 1, "NAME", "puts the finger down on the object (one frame)", &D::TapOrPress},
      {"drag", nullptr, 2, 2, "X Y", "moves the held finger to world x, y (one frame)", &D::Drag},
      {"release", nullptr, 0, 0, "", "lifts the finger (one frame)", &D::Release},
      {"swipe", nullptr, 5, 5, "X1 Y1 X2 Y2 SECONDS",
       "finger down at world x1, y1, along to x2, y2 over the seconds, then up", &D::Swipe},
      {"tilt", nullptr, 1, 1, "T", "tilts the device, -1 (left) to 1 (right)", &D::Tilt},
      {"type", nullptr, 1, kAny, "TEXT", "types text (one frame)", &D::Type},
      {"back", nullptr, 0, 0, "", "the phone's Back button, Escape on a desktop (one frame)", &D::Back},
      {"focus", nullptr, 1, 1, "lost|gained", "the app loses or regains the focus (one frame)", &D::Focus},
      {"set", nullptr, 2, kAny, "NAME VALUE", "sets a field, a static, a transform or Time.timeScale",
       &D::Set},
      {"expect", "store", 3, 3, "store KEY N", "checks a stored number", &D::ExpectStore},
      {"expect", "absent", 2, 2, "absent KEY", "checks that a key is not stored", &D::ExpectAbsent},
      {"expect", "active", 3, 3, "active NAME true|false", "checks that the object shows", &D::ExpectActive},
      {"expect", "text", 3, 3, "text NAME \"TEXT\"", "checks a text label", &D::ExpectText},
      {"expect", nullptr, 2, kAny, "NAME VALUE", "checks a value (numbers within 1e-4)", &D::ExpectValue},
      {"print", "store", 1, 1, "store", "prints the store as one JSON line", &D::PrintStore},
      {"print", nullptr, 1, 1, "NAME", "prints an object or a value as one JSON line", &D::PrintValue},
      {"shot", nullptr, 1, 1, "FILE.png", "saves a screenshot (needs --render)", &D::Shot},
      {"help", nullptr, 0, 0, "", "prints these commands", &D::Help},
  };
  return table;
}

std::vector<ScriptDriver::Usage> ScriptDriver::Commands() {
  std::vector<Usage> out;
  // The space is added only when there are arguments, so "release" gets no trailing blank.
  for (const Command& c : Table())
    out.push_back({std::string(c.name) + (*c.args ? " " : "") + c.args, c.what});
  return out;
}

ScriptDriver::ScriptDriver(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

// The quit request is tested before each frame, so a long run ends early, and once a quit is
// pending this steps nothing while the calling handler still finishes.
void ScriptDriver::Frames(int n) {
  for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.Frame(kFrame);
}

// Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s gives 1 (0.6 rounded up) and
// 0.008 s gives none (0.48).
void ScriptDriver::RunSeconds(double s) { Frames(static_cast<int>(std::llround(s / kFrame))); }

int ScriptDriver::Bad(const std::string& what) {
  err_ << "script line " << lineNo_ << ": " << EscapeInvalidUtf8(what) << "\n";
  return 2;
}

// Writes to the same stream as the print commands, so failures appear in order among the printed
// values. Nothing in the driver clears the flag again.
int ScriptDriver::Fail(const std::string& what) {
  out_ << "FAIL line " << lineNo_ << ": " << EscapeInvalidUtf8(what) << "\n";
  failed_ = true;
  return 1;
}

int ScriptDriver::Run(std::istream& in, const std::string& /*label*/) {
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so the number in a message matches the line in the
    // script.
    ++lineNo;
    int rc = RunLine(line, lineNo);
    // Only a 2 stops the run. A 1 needs no handling here, since Fail has already set the flag that
    // decides the result below.
    if (rc == 2) return 2;
    // A quit from the game ends the script without being a failure in itself; the lines after it
    // are not read.
    if (engine_.quitRequested()) break;
  }
  out_.flush();
  return failed_ ? 1 : 0;
}

int ScriptDriver::RunLine(const std::string& line, int lineNo) {
  lineNo_ = lineNo;
  Words w;
  std::string error;
  if (!SplitWords(line, w, error)) return Bad(error);
  // A line that is blank or holds only a comment counts as done.
  if (w.empty()) return 0;
  const size_t args = w.size() - 1;
  // A form picked by its word ("store set", "expect text") takes that word; the general form the rest.
  auto picks = [&](const Command& c) { return c.sub && args > 0 && w[1] == c.sub; };
  // Needed before the second pass. "expect text Label" has 2 words after the name, enough for the
  // general "expect NAME VALUE", but "text" has picked its own form, which wants 3, so the line is
  // refused instead of being read as a value check.
  bool picked = false;
  std::string forms;
  for (const Command& c : Table())
    if (w[0] == c.name) {
      picked |= picks(c);
      forms += std::string(forms.empty() ? "" : " | ") + c.name + (*c.args ? " " : "") + c.args;
    }
  // The sub word is compared with its quote mark still on, so print "store" in quotes goes to the
  // general form and looks for something of that name.
  for (const Command& c : Table())
    if (w[0] == c.name && (c.sub ? picks(c) : !picked) && args >= c.minWords && args <= c.maxWords)
      return (this->*c.run)(w);
  // No row has this name, so the message lists the commands. A known name with a wrong word count
  // gets its own usage forms instead.
  if (forms.empty()) {
    std::string names;
    // A name with several forms is listed once. The search includes the space before and the comma
    // after, so a name is not taken as present just because it is part of a longer one.
    for (const Command& c : Table())
      if (names.find(std::string(" ") + c.name + ",") == std::string::npos)
        names += std::string(" ") + c.name + ",";
    names.pop_back();
    return Bad("unknown command \"" + w[0] + "\" (the commands are" + names + ")");
  }
  return Bad("wrong arguments in \"" + line + "\"; usage: " + forms);
}

int ScriptDriver::Seed(const Words& w) {
  uint64_t s;
  // Parsed apart from other numbers because a double cannot hold every 64-bit whole number
  // exactly.
  if (!ParseSeed(w[1], s)) return Bad("seed needs a whole number from 0 to 2^64-1, not \"" + w[1] + "\"");
  engine_.random().Seed(s);
  return 0;
}

int ScriptDriver::StoreSet(const Words& w) {
  double v;
  // "5.0" and "1e3" pass as whole numbers. The limit keeps the cast to int in range and is the
  // same on both sides, so -2147483648 is refused.
  if (!ParseNumber(w[3], v) || v != std::floor(v) || std::abs(v) > 2147483647.0)
    return Bad("store set needs a whole number");
  engine_.store().SetInt(Unquote(w[2]), static_cast<int>(v));
  engine_.store().Save();
  return 0;
}

int ScriptDriver::StoreDel(const Words& w) {
  engine_.store().DeleteKey(Unquote(w[2]));
  engine_.store().Save();
  return 0;
}

int ScriptDriver::StoreClear(const Words&) {
  engine_.store().DeleteAll();
  engine_.store().Save();
  return 0;
}

int ScriptDriver::Load(const Words& w) {
  std::vector<std::string> errors;
  if (!engine_.LoadScene(Unquote(w[1]), &errors)) {
    std::string all;
    for (auto& e : errors) all += "\n  " + e;
    return Bad("scene \"" + Unquote(w[1]) + "\" did not load:" + all);
  }
  return 0;
}

int ScriptDriver::RunFor(const Words& w) {
  double s;
  // The upper limit comes to 86400 * 60 = 5184000 frames, which fits the int that Frames takes.
  if (!ParseNumber(w[1], s) || s < 0 || s > 86400) return Bad("run needs seconds (0 to 86400)");
  RunSeconds(s);
  return 0;
}

int ScriptDriver::TapOrPress(const Words& w) {
  std::string error;
  SceneObject* o = ResolveObject(Unquote(w[1]), error);
  if (!o) return Bad(error);
  // Worked out once, before the press, so the finger lifts where it went down even if the object
  // moves during the frame.
  Vec2 p = PointOf(*o);
  engine_.input().PointerDown(p.x, p.y);
  Frames(1);
  // Both commands share this handler, and the name decides whether the finger lifts. Down and up
  // get a frame each, so the game can react to the press before the release arrives.
  if (w[0] == "tap") {
    engine_.input().PointerUp(p.x, p.y);
    Frames(1);
  }
  return 0;
}

int ScriptDriver::Drag(const Words& w) {
  double x, y;
  if (!ParseNumber(w[1], x) || !ParseNumber(w[2], y)) return Bad("drag needs world X Y");
  Vec2 p = engine_.WorldToScreen({x, y, 0});
  if (!engine_.input().pointerHeld) return Bad("drag needs a press first");
  engine_.input().PointerMove(p.x, p.y);
  Frames(1);
  return 0;
}

int ScriptDriver::Release(const Words&) {
  // Lifts at the pointer's last position, so after a drag the release happens where the drag
  // ended.
  Vec2 p = engine_.input().pointer;
  engine_.input().PointerUp(p.x, p.y);
  Frames(1);
  return 0;
}

int ScriptDriver::Swipe(const Words& w) {
  double n[5];
  for (int i = 0; i < 5; ++i)
    if (!ParseNumber(w[static_cast<size_t>(i) + 1], n[i]))
      return Bad("swipe needs world X1 Y1 X2 Y2 and seconds");
  if (n[4] < 0 || n[4] > 60) return Bad("a swipe lasts 0 to 60 seconds");
  if (engine_.input().pointerHeld) return Bad("swipe needs the finger up (release first)");
  // Both ends are taken on the screen as it is now: a finger does not follow a panning camera.
  Vec2 from = engine_.WorldToScreen({n[0], n[1], 0});
  Vec2 to = engine_.WorldToScreen({n[2], n[3], 0});
  engine_.input().PointerDown(from.x, from.y);
  Frames(1);
  // At least one step, so a swipe of 0 seconds still moves to the far end. One of 0.5 s makes 30
  // moves, and with the frames for down and up it takes 32.
  int steps = std::max(1, static_cast<int>(std::llround(n[4] / kFrame)));
  for (int k = 1; k <= steps; ++k) {
    // Starts at 1/steps, because the press has already covered the start, and reaches 1 on the
    // last step.
    double f = static_cast<double>(k) / steps;
    engine_.input().PointerMove(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
    Frames(1);
  }
  engine_.input().PointerUp(to.x, to.y);
  Frames(1);
  return 0;
}

int ScriptDriver::Tilt(const Words& w) {
  double v;
  // No frame is run here, so the game meets the new tilt in the frames of a later line.
  if (!ParseNumber(w[1], v) || v < -1 || v > 1) return Bad("tilt needs a number from -1 to 1");
  engine_.input().tilt = v;
  return 0;
}

int ScriptDriver::Type(const Words& w) {
  std::string text;
  // Words are joined by one space whatever the gap in the line was; text that needs its exact
  // spacing has to be quoted.
  for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + Unquote(w[i]);
  engine_.input().Text(text);
  Frames(1);
  return 0;
}

int ScriptDriver::Back(const Words&) {
  engine_.input().Back();
  Frames(1);
  return 0;
}

int ScriptDriver::Focus(const Words& w) {
  if (w[1] != "lost" && w[1] != "gained") return Bad("focus takes lost or gained");
  engine_.input().Push(
      {w[1] == "lost" ? InputEvent::Kind::FOCUS_LOST : InputEvent::Kind::FOCUS_GAINED, {}, {}});
  Frames(1);
  return 0;
}

int ScriptDriver::Set(const Words& w) {
  Target t;
  std::string error;
  if (!ResolveTarget(Unquote(w[1]), t, error)) return Bad(error);
  // The value words go on with their quote marks, so that WordJson can still tell the text "5"
  // from the number 5.
  if (!WriteTarget(t, {w.begin() + 2, w.end()}, error)) return Bad("set " + Unquote(w[1]) + ": " + error);
  return 0;
}

int ScriptDriver::ExpectStore(const Words& w) {
  double v;
  if (!ParseNumber(w[3], v)) return Bad("expect store KEY N");
  std::string key = Unquote(w[2]);
  // A missing key is reported as absent and not compared as a number. This is a failed check and
  // not a bad line, so the script goes on.
  if (!engine_.store().HasKey(key)) return Fail("store " + key + " is absent, expected " + w[3]);
  int got = engine_.store().GetInt(key);
  // The int is compared with a double, so an expected 2.5 can never match.
  if (got != v) return Fail("store " + key + " = " + std::to_string(got) + ", expected " + w[3]);
  return 0;
}

int ScriptDriver::ExpectAbsent(const Words& w) {
  std::string key = Unquote(w[2]);
  if (engine_.store().HasKey(key)) return Fail("store " + key + " is present, expected absent");
  return 0;
}

int ScriptDriver::ExpectActive(const Words& w) {
  std::string error;
  SceneObject* o = ResolveObject(Unquote(w[2]), error);
  // A name that finds nothing stops the script with 2; only a wrong state counts as a failed
  // check.
  if (!o) return Bad(error);
  if (w[3] != "true" && w[3] != "false") return Bad("expect active NAME true|false");
  bool want = w[3] == "true";
  if (o->activeInHierarchy() != want)
    return Fail("active " + Unquote(w[2]) + " is " + (want ? "false" : "true") + ", expected " + w[3]);
  return 0;
}

int ScriptDriver::ExpectText(const Words& w) {
  std::string error;
  SceneObject* o = ResolveObject(Unquote(w[2]), error);
  if (!o) return Bad(error);
  auto* label = o->GetComponent<TextLabel>();
  if (!label) return Bad("object \"" + o->Path() + "\" has no TextLabel");
  if (label->text != Unquote(w[3]))
    return Fail("text " + Unquote(w[2]) + " is \"" + label->text + "\", expected \"" + Unquote(w[3]) + "\"");
  return 0;
}

int ScriptDriver::ExpectValue(const Words& w) {
  Json got;
  std::string error;
  if (!ReadName(Unquote(w[1]), got, error)) return Bad(error);
  Json want;
  // One word is compared as a single value and several as an array: "expect Hero.position 1 2 3"
  // wants [1, 2, 3].
  if (w.size() == 3) {
    want = WordJson(w[2]);
  } else {
    want = Json::array();
    for (size_t i = 2; i < w.size(); ++i) want.push_back(WordJson(w[i]));
  }
  // When the value read is text, a bare 12 or true is compared as text too, so a field holding
  // "12" matches without quotes in the script.
  if (got.is_string() && !want.is_string() && w.size() == 3) want = Unquote(w[2]);
  if (!Matches(got, want)) return Fail(Unquote(w[1]) + " is " + Dump(got) + ", expected " + Dump(want));
  return 0;
}

int ScriptDriver::PrintStore(const Words&) {
  Json s = Json::object();
  for (auto& [k, v] : engine_.store().All()) s[k] = v;
  Json j;
  j["store"] = s;
  out_ << Dump(j) << "\n";
  return 0;
}

int ScriptDriver::PrintValue(const Words& w) {
  Json v;
  std::string error;
  if (!ReadName(Unquote(w[1]), v, error)) return Bad(error);
  Json j;
  // The key is the name as the line gave it, without the quote mark, so a reader can match output
  // to command.
  j[Unquote(w[1])] = v;
  out_ << Dump(j) << "\n";
  return 0;
}

int ScriptDriver::Shot(const Words& w) {
  std::string error;
  if (!engine_.backend().Screenshot(Unquote(w[1]), error)) return Bad("shot: " + error);
  return 0;
}

int ScriptDriver::Help(const Words&) {
  for (const Usage& u : Commands()) out_ << u.form << "  — " << u.what << "\n";
  return 0;
}

}  // namespace zh
