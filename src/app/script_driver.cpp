#include "app/script_driver.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/field_traits.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

// Splits a line into words; "double quoted" words may hold spaces.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        w += line[i++];
      }
      ++i;
      out.push_back("\"" + w);  // marks a quoted word
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
      out.push_back(w);
    }
  }
  return out;
}

bool IsQuoted(const std::string& w) { return !w.empty() && w[0] == '"'; }
std::string Unquote(const std::string& w) { return IsQuoted(w) ? w.substr(1) : w; }

bool ParseNumber(const std::string& w, double& v) {
  if (IsQuoted(w) || w.empty()) return false;
  char* end = nullptr;
  v = std::strtod(w.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

// A script word as JSON: numbers, true/false, null, or text.
nlohmann::ordered_json WordJson(const std::string& w) {
  double d;
  if (!IsQuoted(w)) {
    if (w == "true") return true;
    if (w == "false") return false;
    if (w == "null") return nullptr;
    if (ParseNumber(w, d)) {
      if (d == std::floor(d) && std::abs(d) < 2147483648.0 && w.find_first_of(".eE") == std::string::npos)
        return static_cast<int64_t>(d);
      return d;
    }
  }
  return Unquote(w);
}

bool Matches(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= 1e-4;
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Matches(a[i], b[i])) return false;
    return true;
  }
  if (a.is_string() && b.is_string()) return a == b;
  return a == b;
}

// "punchTypes[1]" -> ("punchTypes", 1)
std::pair<std::string, int> SplitIndex(const std::string& token) {
  size_t b = token.find('[');
  if (b == std::string::npos || token.back() != ']') return {token, -1};
  return {token.substr(0, b), std::atoi(token.substr(b + 1).c_str())};
}

std::vector<std::string> SplitDots(const std::string& expr) {
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  for (char ch : expr) {
    if (ch == '[') depth++;
    if (ch == ']') depth--;
    if (ch == '.' && depth == 0) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  out.push_back(cur);
  return out;
}

const char* kTransform[] = {"position", "worldPosition", "scale", "rotation", "active", "name"};

bool IsTransformProp(const std::string& s) {
  for (auto* p : kTransform)
    if (s == p) return true;
  return false;
}

}  // namespace

struct ScriptDriver::Target {
  enum class Kind { OBJECT, COMPONENT, FIELD, STATIC, TRANSFORM, TIME } kind = Kind::OBJECT;
  SceneObject* object = nullptr;
  Component* component = nullptr;
  const FieldInfo* field = nullptr;
  int index = -1;
  const StaticInfo* staticInfo = nullptr;
  std::string prop;
  std::string label;
};

ScriptDriver::ScriptDriver(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

void ScriptDriver::Frames(int n) {
  for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.Frame(kFrame);
}

void ScriptDriver::RunSeconds(double s) { Frames(static_cast<int>(std::llround(s / kFrame))); }

int ScriptDriver::Bad(int lineNo, const std::string& what) {
  err_ << "script line " << lineNo << ": " << what << "\n";
  return 2;
}

int ScriptDriver::Fail(int lineNo, const std::string& what) {
  out_ << "FAIL line " << lineNo << ": " << what << "\n";
  failed_ = true;
  return 1;
}

int ScriptDriver::Run(std::istream& in, const std::string& /*label*/) {
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    int rc = RunLine(line, lineNo);
    if (rc == 2) return 2;
    if (engine_.quitRequested()) break;
  }
  out_.flush();
  return failed_ ? 1 : 0;
}

SceneObject* ScriptDriver::ResolveObject(const std::string& name, std::string& error) {
  Scene* scene = engine_.scene();
  if (!scene) {
    error = "no scene is loaded";
    return nullptr;
  }
  if (name.find('/') != std::string::npos) {
    if (SceneObject* o = scene->Find(name)) return o;
    error = "no object at \"" + name + "\"";
    return nullptr;
  }
  auto all = scene->FindAll(name);
  if (all.size() == 1) return all.front();
  if (all.size() > 1) {
    // Several clones share a name; the active one is meant.
    SceneObject* active = nullptr;
    int activeCount = 0;
    for (auto* o : all)
      if (o->activeInHierarchy()) {
        active = o;
        activeCount++;
      }
    if (activeCount == 1) return active;
    error = "\"" + name + "\" names " + std::to_string(all.size()) + " objects; use its path";
    return nullptr;
  }
  Target t;
  std::string err2;
  // Class.refField[i] names the object the reference points at.
  if (name.find('.') != std::string::npos && ResolveTarget(name, t, err2) &&
      (t.kind == Target::Kind::OBJECT || (t.kind == Target::Kind::FIELD && t.object)))
    return t.object;
  error = err2.empty() ? "no object \"" + name + "\"" : err2;
  return nullptr;
}

// Resolves NAME, NAME.prop, NAME.Component.field, Class.static, Class.refField[i]...
bool ScriptDriver::ResolveTarget(const std::string& expr, Target& t, std::string& error) {
  t = Target{};
  t.label = expr;
  Scene* scene = engine_.scene();
  auto tokens = SplitDots(expr);
  if (tokens.empty() || tokens[0].empty()) {
    error = "empty name";
    return false;
  }
  if (tokens[0] == "Time" && tokens.size() == 2 && (tokens[1] == "timeScale" || tokens[1] == "time")) {
    t.kind = Target::Kind::TIME;
    t.prop = tokens[1];
    return true;
  }
  size_t i = 0;
  // Class.static or Class.field of the scene's component of that class.
  const TypeInfo* type = Types().Find(tokens[0]);
  SceneObject* obj = nullptr;
  if (scene && tokens.size() == 1) {
    auto all = scene->FindAll(tokens[0]);
    if (tokens[0].find('/') != std::string::npos)
      obj = scene->Find(tokens[0]);
    else if (!all.empty())
      obj = ResolveObject(tokens[0], error);
    if (!obj) {
      if (error.empty()) error = "no object \"" + tokens[0] + "\"";
      return false;
    }
    t.object = obj;
    return true;
  }
  if (type && tokens.size() >= 2) {
    auto [fname, idx] = SplitIndex(tokens[1]);
    if (const StaticInfo* st = type->Static(fname); st && tokens.size() == 2 && idx < 0) {
      t.kind = Target::Kind::STATIC;
      t.staticInfo = st;
      return true;
    }
    Component* comp = scene ? scene->FindComponent(*type) : nullptr;
    const FieldInfo* f = type->Field(fname);
    if (comp && f) {
      t.kind = Target::Kind::FIELD;
      t.component = comp;
      t.field = f;
      t.index = idx;
      i = 2;
    } else if (!scene || !scene->Find(tokens[0])) {
      error = !comp && f ? "no " + type->name + " in the scene"
                         : type->name + " has no static or field \"" + fname + "\"";
      return false;
    }
  }
  if (t.kind != Target::Kind::FIELD) {
    obj = scene ? (tokens[0].find('/') != std::string::npos ? scene->Find(tokens[0]) : nullptr) : nullptr;
    if (!obj) obj = ResolveObject(tokens[0], error);
    if (!obj) return false;
    error.clear();
    t.kind = Target::Kind::OBJECT;
    t.object = obj;
    i = 1;
  }
  while (i < tokens.size()) {
    if (t.kind == Target::Kind::FIELD) {
      // Follow a reference field into its object.
      Json v;
      if (!ReadTarget(t, v, error)) return false;
      if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>()[0] != '@') {
        error = "\"" + t.field->name + "\" is not a reference, so \"" + tokens[i] + "\" cannot follow it";
        return false;
      }
      obj = scene->Find(v.get<std::string>().substr(1));
      if (!obj) {
        error = "reference " + v.get<std::string>() + " leads nowhere";
        return false;
      }
      t = Target{};
      t.kind = Target::Kind::OBJECT;
      t.object = obj;
      t.label = expr;
    }
    const std::string& tok = tokens[i];
    if (t.kind == Target::Kind::OBJECT) {
      if (IsTransformProp(tok) && i + 1 == tokens.size()) {
        t.kind = Target::Kind::TRANSFORM;
        t.prop = tok;
        return true;
      }
      Component* c = t.object->ComponentByType(tok);
      if (!c) {
        error = "object \"" + t.object->Path() + "\" has no component \"" + tok + "\"";
        return false;
      }
      t.kind = Target::Kind::COMPONENT;
      t.component = c;
      ++i;
      continue;
    }
    if (t.kind == Target::Kind::COMPONENT) {
      auto [fname, idx] = SplitIndex(tok);
      const FieldInfo* f = t.component->type() ? t.component->type()->Field(fname) : nullptr;
      if (!f) {
        error = (t.component->type() ? t.component->type()->name : std::string("component")) +
                " has no field \"" + fname + "\"";
        return false;
      }
      t.kind = Target::Kind::FIELD;
      t.field = f;
      t.index = idx;
      ++i;
      continue;
    }
    error = "cannot read \"" + tok + "\" here";
    return false;
  }
  // A reference field read as a whole names its object.
  if (t.kind == Target::Kind::FIELD) {
    Json v;
    if (ReadTarget(t, v, error) && v.is_string() && !v.get<std::string>().empty() &&
        v.get<std::string>()[0] == '@') {
      if (SceneObject* o = scene->Find(v.get<std::string>().substr(1))) {
        t.object = o;  // kept beside the field, for commands that want an object
      }
    }
  }
  return true;
}

bool ScriptDriver::ReadTarget(const Target& t, Json& out, std::string& error) {
  switch (t.kind) {
    case Target::Kind::TIME:
      out = t.prop == "time" ? engine_.time() : engine_.timeScale();
      return true;
    case Target::Kind::STATIC:
      out = t.staticInfo->get();
      return true;
    case Target::Kind::OBJECT:
      out = ObjectJson(*t.object);
      return true;
    case Target::Kind::COMPONENT: {
      out = Json::object();
      if (t.component->type())
        for (auto* f : t.component->type()->AllFields()) out[f->name] = f->write(*t.component);
      return true;
    }
    case Target::Kind::TRANSFORM: {
      SceneObject& o = *t.object;
      if (t.prop == "position") out = FieldTraits<Vec3>::Write(o.localPosition);
      if (t.prop == "worldPosition") out = FieldTraits<Vec3>::Write(o.Position());
      if (t.prop == "scale") out = FieldTraits<Vec3>::Write(o.localScale);
      if (t.prop == "rotation") out = FieldTraits<Vec3>::Write(o.localRotation);
      if (t.prop == "active") out = o.activeInHierarchy();
      if (t.prop == "name") out = o.name;
      return true;
    }
    case Target::Kind::FIELD: {
      Json v = t.field->write(*t.component);
      if (t.index >= 0) {
        if (!v.is_array() || t.index >= static_cast<int>(v.size())) {
          error = "\"" + t.field->name + "\" has no entry " + std::to_string(t.index);
          return false;
        }
        v = v[static_cast<size_t>(t.index)];
      }
      out = v;
      return true;
    }
  }
  return false;
}

bool ScriptDriver::WriteTarget(const Target& t, const std::vector<std::string>& words, std::string& error) {
  Json value;
  if (words.size() == 1) {
    value = WordJson(words[0]);
  } else {
    value = Json::array();
    for (auto& w : words) value.push_back(WordJson(w));
  }
  switch (t.kind) {
    case Target::Kind::TIME:
      if (!value.is_number()) return error = "expected a number", false;
      if (t.prop == "timeScale")
        engine_.SetTimeScale(value.get<double>());
      else
        engine_.clock().time = value.get<double>();
      return true;
    case Target::Kind::STATIC:
      return t.staticInfo->set(value, error);
    case Target::Kind::TRANSFORM: {
      SceneObject& o = *t.object;
      LoadContext ctx;
      ctx.pathParts = {t.prop};
      if (t.prop == "active") {
        if (!value.is_boolean()) return error = "expected true or false", false;
        o.SetActive(value.get<bool>());
        return true;
      }
      if (t.prop == "name") return error = "names cannot be set", false;
      Vec3 v;
      FieldTraits<Vec3>::Read(v, value, ctx);
      if (!ctx.errors.empty()) return error = ctx.errors.front(), false;
      if (t.prop == "position") o.localPosition = v;
      if (t.prop == "worldPosition") o.SetPosition(v);
      if (t.prop == "scale") o.localScale = v;
      if (t.prop == "rotation") o.localRotation = v;
      return true;
    }
    case Target::Kind::FIELD: {
      Json whole = t.field->write(*t.component);
      if (t.index >= 0) {
        if (!whole.is_array() || t.index >= static_cast<int>(whole.size()))
          return error = "\"" + t.field->name + "\" has no entry " + std::to_string(t.index), false;
        whole[static_cast<size_t>(t.index)] = value;
      } else {
        whole = value;
      }
      // A text field takes the words as they stand.
      Json current = t.field->write(*t.component);
      if (t.index < 0 && current.is_string() && !value.is_string()) {
        std::string joined;
        for (auto& w : words) joined += (joined.empty() ? "" : " ") + Unquote(w);
        whole = joined;
      }
      LoadContext ctx;
      ctx.file = "script";
      ctx.pathParts = {t.field->name};
      ctx.ownerType = t.component->type();
      t.field->read(*t.component, whole, ctx);
      for (auto& r : ctx.refs) {
        SceneObject* target = engine_.scene()->Find(r.path);
        if (!target) {
          ctx.errors.push_back("no object at \"@" + r.path + "\"");
          continue;
        }
        if (r.bind) {
          std::string e = r.bind(*target);
          if (!e.empty()) ctx.errors.push_back(e);
        } else {
          *r.slot = target->Ref();
        }
      }
      if (!ctx.errors.empty()) return error = ctx.errors.front(), false;
      return true;
    }
    default:
      error = "\"" + t.label + "\" is not a value that can be set";
      return false;
  }
}

nlohmann::ordered_json ScriptDriver::ObjectJson(const SceneObject& o) const {
  Json j;
  j["name"] = o.name;
  j["path"] = o.Path();
  j["active"] = o.activeInHierarchy();
  j["activeSelf"] = o.activeSelf();
  j["position"] = FieldTraits<Vec3>::Write(o.localPosition);
  j["worldPosition"] = FieldTraits<Vec3>::Write(o.Position());
  j["scale"] = FieldTraits<Vec3>::Write(o.localScale);
  j["rotation"] = FieldTraits<Vec3>::Write(o.localRotation);
  Json comps = Json::object();
  for (auto& c : o.components()) {
    if (!c->type()) continue;
    Json fields = Json::object();
    fields["enabled"] = c->enabled();
    for (auto* f : c->type()->AllFields()) fields[f->name] = f->write(*c);
    comps[c->type()->name] = fields;
  }
  j["components"] = comps;
  Json kids = Json::array();
  for (auto& ch : o.children()) kids.push_back(ch->name);
  j["children"] = kids;
  return j;
}

Vec2 ScriptDriver::PointOf(SceneObject& o) {
  Vec3 p = o.Position();
  for (auto& c : o.components())
    if (auto* col = dynamic_cast<Collider*>(c.get())) {
      p = col->WorldBounds().Center();
      break;
    }
  return engine_.WorldToScreen(p);
}

int ScriptDriver::RunLine(const std::string& raw, int lineNo) {
  std::string line = raw;
  // '#' starts a comment unless it stands inside a quoted word.
  bool inQuote = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') inQuote = !inQuote;
    if (line[i] == '#' && !inQuote) {
      line.resize(i);
      break;
    }
  }
  auto w = Words(line);
  if (w.empty()) return 0;
  const std::string& cmd = w[0];
  std::string error;
  auto need = [&](size_t n) { return w.size() >= n; };

  if (cmd == "seed" && w.size() == 2) {
    double s;
    if (!ParseNumber(w[1], s) || s < 0) return Bad(lineNo, "seed needs a whole number");
    engine_.random().Seed(static_cast<uint64_t>(s));
    return 0;
  }
  if (cmd == "store" && need(2)) {
    if (w[1] == "set" && w.size() == 4) {
      double v;
      if (!ParseNumber(w[3], v) || v != std::floor(v) || std::abs(v) > 2147483647.0)
        return Bad(lineNo, "store set needs a whole number");
      engine_.store().SetInt(Unquote(w[2]), static_cast<int>(v));
      engine_.store().Save();
      return 0;
    }
    if (w[1] == "del" && w.size() == 3) {
      engine_.store().DeleteKey(Unquote(w[2]));
      engine_.store().Save();
      return 0;
    }
    if (w[1] == "clear" && w.size() == 2) {
      engine_.store().DeleteAll();
      engine_.store().Save();
      return 0;
    }
    return Bad(lineNo, "store takes: set KEY N | del KEY | clear");
  }
  if (cmd == "load" && w.size() == 2) {
    std::vector<std::string> errors;
    if (!engine_.LoadScene(Unquote(w[1]), &errors)) {
      std::string all;
      for (auto& e : errors) all += "\n  " + e;
      return Bad(lineNo, "scene \"" + Unquote(w[1]) + "\" did not load:" + all);
    }
    return 0;
  }
  if (cmd == "run" && w.size() == 2) {
    double s;
    if (!ParseNumber(w[1], s) || s < 0 || s > 86400) return Bad(lineNo, "run needs seconds (0 to 86400)");
    RunSeconds(s);
    return 0;
  }
  if ((cmd == "tap" || cmd == "press") && w.size() == 2) {
    SceneObject* o = ResolveObject(Unquote(w[1]), error);
    if (!o) return Bad(lineNo, error);
    Vec2 p = PointOf(*o);
    engine_.input().PointerDown(p.x, p.y);
    Frames(1);
    if (cmd == "tap") {
      engine_.input().PointerUp(p.x, p.y);
      Frames(1);
    }
    return 0;
  }
  if (cmd == "drag" && w.size() == 3) {
    double x, y;
    if (!ParseNumber(w[1], x) || !ParseNumber(w[2], y)) return Bad(lineNo, "drag needs world X Y");
    Vec2 p = engine_.WorldToScreen({x, y, 0});
    if (!engine_.input().pointerHeld) return Bad(lineNo, "drag needs a press first");
    engine_.input().PointerMove(p.x, p.y);
    Frames(1);
    return 0;
  }
  if (cmd == "release" && w.size() == 1) {
    Vec2 p = engine_.input().pointer;
    engine_.input().PointerUp(p.x, p.y);
    Frames(1);
    return 0;
  }
  if (cmd == "tilt" && w.size() == 2) {
    double v;
    if (!ParseNumber(w[1], v)) return Bad(lineNo, "tilt needs a number from -1 to 1");
    engine_.input().tilt = std::clamp(v, -1.0, 1.0);
    return 0;
  }
  if (cmd == "type" && need(2)) {
    std::string text;
    for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + Unquote(w[i]);
    engine_.input().Text(text);
    Frames(1);
    return 0;
  }
  if (cmd == "back" && w.size() == 1) {
    engine_.input().Back();
    Frames(1);
    return 0;
  }
  if (cmd == "focus" && w.size() == 2 && (w[1] == "lost" || w[1] == "gained")) {
    engine_.input().Push(
        {w[1] == "lost" ? InputEvent::Kind::FOCUS_LOST : InputEvent::Kind::FOCUS_GAINED, {}, {}});
    Frames(1);
    return 0;
  }
  if (cmd == "set" && need(3)) {
    Target t;
    if (!ResolveTarget(Unquote(w[1]), t, error)) return Bad(lineNo, error);
    if (!WriteTarget(t, {w.begin() + 2, w.end()}, error))
      return Bad(lineNo, "set " + Unquote(w[1]) + ": " + error);
    return 0;
  }
  if (cmd == "expect" && need(3)) {
    if (w[1] == "store" && w.size() == 4) {
      double v;
      if (!ParseNumber(w[3], v)) return Bad(lineNo, "expect store KEY N");
      std::string key = Unquote(w[2]);
      if (!engine_.store().HasKey(key)) return Fail(lineNo, "store " + key + " is absent, expected " + w[3]);
      int got = engine_.store().GetInt(key);
      if (got != v) return Fail(lineNo, "store " + key + " = " + std::to_string(got) + ", expected " + w[3]);
      return 0;
    }
    if (w[1] == "absent" && w.size() == 3) {
      std::string key = Unquote(w[2]);
      if (engine_.store().HasKey(key)) return Fail(lineNo, "store " + key + " is present, expected absent");
      return 0;
    }
    if (w[1] == "active" && w.size() == 4) {
      SceneObject* o = ResolveObject(Unquote(w[2]), error);
      if (!o) return Bad(lineNo, error);
      if (w[3] != "true" && w[3] != "false") return Bad(lineNo, "expect active NAME true|false");
      bool want = w[3] == "true";
      if (o->activeInHierarchy() != want)
        return Fail(lineNo,
                    "active " + Unquote(w[2]) + " is " + (want ? "false" : "true") + ", expected " + w[3]);
      return 0;
    }
    if (w[1] == "text" && w.size() == 4) {
      SceneObject* o = ResolveObject(Unquote(w[2]), error);
      if (!o) return Bad(lineNo, error);
      auto* label = o->GetComponent<TextLabel>();
      if (!label) return Bad(lineNo, "object \"" + o->Path() + "\" has no TextLabel");
      if (label->text != Unquote(w[3]))
        return Fail(lineNo, "text " + Unquote(w[2]) + " is \"" + label->text + "\", expected \"" +
                                Unquote(w[3]) + "\"");
      return 0;
    }
    Target t;
    if (!ResolveTarget(Unquote(w[1]), t, error)) return Bad(lineNo, error);
    Json got;
    if (!ReadTarget(t, got, error)) return Bad(lineNo, error);
    Json want;
    if (w.size() == 3) {
      want = WordJson(w[2]);
    } else {
      want = Json::array();
      for (size_t i = 2; i < w.size(); ++i) want.push_back(WordJson(w[i]));
    }
    if (got.is_string() && !want.is_string() && w.size() == 3) want = Unquote(w[2]);
    if (!Matches(got, want))
      return Fail(lineNo, Unquote(w[1]) + " is " + got.dump() + ", expected " + want.dump());
    return 0;
  }
  if (cmd == "print" && w.size() == 2) {
    Json j;
    if (w[1] == "store") {
      Json s = Json::object();
      for (auto& [k, v] : engine_.store().All()) s[k] = v;
      j["store"] = s;
    } else {
      Target t;
      if (!ResolveTarget(Unquote(w[1]), t, error)) return Bad(lineNo, error);
      Json v;
      if (!ReadTarget(t, v, error)) return Bad(lineNo, error);
      j[Unquote(w[1])] = v;
    }
    out_ << j.dump() << "\n";
    return 0;
  }
  if (cmd == "shot" && w.size() == 2) {
    if (!engine_.backend().Screenshot(Unquote(w[1]), error)) return Bad(lineNo, "shot: " + error);
    return 0;
  }
  return Bad(lineNo, "unknown command or wrong arguments: \"" + line + "\"");
}

}  // namespace zh
