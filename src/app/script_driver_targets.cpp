// How the script driver finds what a line names and reads or writes its value.
#include "app/script_driver.h"
#include "app/script_words.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/field_traits.h"
#include "platform/reference_binder.h"
#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {

using namespace script;

namespace {

// "punchTypes[1]" -> ("punchTypes", 1)
std::pair<std::string, int> SplitIndex(const std::string& token) {
  size_t b = token.find('[');
  // The search comes first, so an empty token returns here before back() could be called on it.
  if (b == std::string::npos || token.back() != ']') return {token, -1};
  // For "punchTypes[1]" the bracket is at 10: the name is the first 10 characters, and atoi reads
  // "1]" and stops at the bracket.
  return {token.substr(0, b), std::atoi(token.substr(b + 1).c_str())};
}

// Dots inside brackets do not split, so "Enemy[speed=1.5].position" gives two tokens,
// "Enemy[speed=1.5]" and "position". The result has at least one token, which is empty for an
// empty name.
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

// Each name here has a branch in ReadTarget and in WriteTarget. A name added only here would
// resolve, and the read would report success without filling in a value.
const char* kTransform[] = {"position", "worldPosition", "scale", "rotation", "active", "name"};

bool IsTransformProp(const std::string& s) {
  for (auto* p : kTransform)
    if (s == p) return true;
  return false;
}

// At run time several clones share a name, and the one that is active is meant.
ReferenceBinder RunTimeBinder(const Scene& scene) {
  return ReferenceBinder(scene, ReferenceBinder::Options{.preferActive = true});
}

}  // namespace

// Tries the whole name in the scene first and only then as a dotted path through a reference
// field. On failure it returns null with the reason in error.
SceneObject* ScriptDriver::ResolveObject(const std::string& name, std::string& error) {
  Scene* scene = engine_.scene();
  if (!scene) {
    error = "no scene is loaded";
    return nullptr;
  }
  ReferenceBinder::Found found = RunTimeBinder(*scene).Find(name);
  if (found.object) return found.object;
  // A name the binder refused for being ambiguous or a bad selector stays refused.
  if (name.find('.') == std::string::npos || ReferenceBinder::IsSelector(name) ||
      found.error.find("no object at") != 0) {
    error = found.error;
    return nullptr;
  }
  // Class.refField[i] names the object the reference points at.
  Target t;
  std::string err2;
  if (ResolveTarget(name, t, err2) &&
      (t.kind == Target::Kind::OBJECT || (t.kind == Target::Kind::FIELD && t.object)))
    return t.object;
  // err2 is empty when the name did resolve but to something that is no object, such as a static;
  // the plain message is used then.
  error = err2.empty() ? "no object \"" + name + "\"" : err2;
  return nullptr;
}

// Resolves NAME, NAME.prop, NAME.Component.field, Class.static, Class.refField[i]...
bool ScriptDriver::ResolveTarget(const std::string& expr, Target& t, std::string& error) {
  // Clears whatever an earlier resolve left, since the steps below set only the members that their
  // kind needs.
  t = Target{};
  t.label = expr;
  // May be null here: Time and the statics of a class can be reached before a scene is loaded.
  Scene* scene = engine_.scene();
  auto tokens = SplitDots(expr);
  if (tokens.empty() || tokens[0].empty()) {
    error = "empty name";
    return false;
  }
  // Comes before the class and object lookups, so these two names win over a class or object
  // called Time.
  if (tokens[0] == "Time" && tokens.size() == 2 && (tokens[1] == "timeScale" || tokens[1] == "time")) {
    t.kind = Target::Kind::TIME;
    t.prop = tokens[1];
    return true;
  }
  // Index of the next token to use; each route below moves it past what it has taken.
  size_t i = 0;
  // Class.static or Class.field of the scene's component of that class.
  const TypeInfo* type = Types().Find(tokens[0]);
  // A class name counts only with something after it. Alone, the token goes to the object lookup.
  if (type && tokens.size() >= 2) {
    auto [fname, idx] = SplitIndex(tokens[1]);
    // A static ends the path, so it is taken only when there are exactly two tokens and no index.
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
      // The class and the field are both used up; the loop goes on with whatever follows the
      // field.
      i = 2;
    } else if (!scene || !scene->Find(tokens[0])) {
      // Reached only when no object in the scene has the class's name. If one has, the token is
      // looked up as an object below.
      error = !comp && f ? "no " + type->name + " in the scene"
                         : type->name + " has no static or field \"" + fname + "\"";
      return false;
    }
  }
  if (t.kind != Target::Kind::FIELD) {
    if (!scene) {
      error = "no scene is loaded";
      return false;
    }
    ReferenceBinder::Found found = RunTimeBinder(*scene).Find(tokens[0]);
    if (!found.object) {
      error = found.error;
      return false;
    }
    t.kind = Target::Kind::OBJECT;
    t.object = found.object;
    // Kept so that the next token is tried first as a field of the component that a selector
    // matched.
    t.component = found.component;
    i = 1;
  }
  // Each pass uses one token. A field with more tokens after it must be a reference: for
  // "Boss.target.position" the field reads as "@path", that path gives an object, and "position"
  // is then looked up on it in the same pass.
  while (i < tokens.size()) {
    if (t.kind == Target::Kind::FIELD) {
      // Follow a reference field into its object.
      Json v;
      if (!ReadTarget(t, v, error)) return false;
      if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>()[0] != '@') {
        error = "\"" + t.field->name + "\" is not a reference, so \"" + tokens[i] + "\" cannot follow it";
        return false;
      }
      // The first character is the "@" that marks a reference; the rest is the object's path. The
      // scene is not null here, because a field is only reached through a component or object
      // found in it.
      SceneObject* obj = scene->Find(v.get<std::string>().substr(1));
      if (!obj) {
        error = "reference " + v.get<std::string>() + " leads nowhere";
        return false;
      }
      // A fresh target drops the old component, so the next token is not looked up among the
      // fields of the component that held the reference. The label is put back for messages.
      t = Target{};
      t.kind = Target::Kind::OBJECT;
      t.object = obj;
      t.label = expr;
    }
    const std::string& tok = tokens[i];
    // Fields of the component come before the transform names, so if it has a field called
    // "scale", that one is meant and not the object's scale. A token that is no field falls
    // through to the lookups below.
    if (t.kind == Target::Kind::OBJECT && t.component && t.component->type()) {
      auto [fname, idx] = SplitIndex(tok);
      if (const FieldInfo* f = t.component->type()->Field(fname)) {
        t.kind = Target::Kind::FIELD;
        t.field = f;
        t.index = idx;
        ++i;
        continue;
      }
    }
    if (t.kind == Target::Kind::OBJECT) {
      // Transform names are taken only at the end of the path. With more tokens after it, the same
      // word is tried as a component type.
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
      // A path may end here: a whole component can be read, but WriteTarget refuses it.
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
    // The target stays a field, so a check sees the "@path" text while commands such as tap can
    // use the object. When the field holds no reference or cannot be read, the target is still
    // returned as it is.
    if (ReadTarget(t, v, error) && v.is_string() && !v.get<std::string>().empty() &&
        v.get<std::string>()[0] == '@') {
      if (SceneObject* o = scene->Find(v.get<std::string>().substr(1))) {
        t.object = o;  // kept beside the field, for commands that want an object
      }
    }
  }
  return true;
}

bool ScriptDriver::ReadName(const std::string& name, Json& out, std::string& error) {
  Target t;
  // Reads only after the name has resolved, so error holds the message of the step that failed.
  return ResolveTarget(name, t, error) && ReadTarget(t, out, error);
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
      // A component without type information has no field list and reads as an empty object.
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
      // -1 stands for the whole field. An index is checked against the array as it is now, not
      // when the name was resolved.
      if (t.index >= 0) {
        if (!v.is_array() || t.index >= static_cast<int>(v.size())) {
          error = "\"" + t.field->name + "\" has no entry " + std::to_string(t.index);
          return false;
        }
        // The library's assignment takes its argument by value, so the entry is copied before the
        // array that holds it is replaced.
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
  // One word becomes a single value and several an array, so "set Hero.position 1 2 3" writes [1,
  // 2, 3]. The command table guarantees at least one word.
  if (words.size() == 1) {
    value = WordJson(words[0]);
  } else {
    value = Json::array();
    for (auto& w : words) value.push_back(WordJson(w));
  }
  switch (t.kind) {
    case Target::Kind::TIME:
      // The comma sets the message and then returns false; the same pattern is used throughout
      // this method.
      if (!value.is_number()) return error = "expected a number", false;
      if (t.prop == "timeScale") {
        // A scale past a fast-forward makes one frame span days of game time.
        double scale = value.get<double>();
        // Both ends are allowed: 0 is a pause, and at 100 one frame of 1/60 s covers about 1.67 s
        // of game time.
        if (scale < 0 || scale > kMaxTimeScale)
          return error = "the time scale is a number from 0 to " + std::to_string(int(kMaxTimeScale)), false;
        engine_.SetTimeScale(scale);
      } else {
        engine_.clock().time = value.get<double>();
      }
      return true;
    case Target::Kind::STATIC:
      return t.staticInfo->set(value, error);
    case Target::Kind::TRANSFORM: {
      SceneObject& o = *t.object;
      LoadContext ctx;
      ctx.pathParts = {t.prop};
      if (t.prop == "active") {
        // Only a bare true or false passes; in quotes the word is text and is refused.
        if (!value.is_boolean()) return error = "expected true or false", false;
        o.SetActive(value.get<bool>());
        return true;
      }
      if (t.prop == "name") return error = "names cannot be set", false;
      Vec3 v;
      FieldTraits<Vec3>::Read(v, value, ctx);
      // Tested before the assignments below, so a vector that cannot be read leaves the object
      // where it was.
      if (!ctx.errors.empty()) return error = ctx.errors.front(), false;
      if (t.prop == "position") o.localPosition = v;
      if (t.prop == "worldPosition") o.SetPosition(v);
      if (t.prop == "scale") o.localScale = v;
      if (t.prop == "rotation") o.localRotation = v;
      return true;
    }
    case Target::Kind::FIELD: {
      // Fields are read and written whole. To set entry 1 of [1, 2, 3] to 9, the array is fetched,
      // changed to [1, 9, 3] and read back into the field.
      Json whole = t.field->write(*t.component);
      if (t.index >= 0) {
        if (!whole.is_array() || t.index >= static_cast<int>(whole.size()))
          return error = "\"" + t.field->name + "\" has no entry " + std::to_string(t.index), false;
        whole[static_cast<size_t>(t.index)] = value;
      } else {
        whole = value;
      }
      // A text field takes the words as they stand; a reference field (one that can hold
      // references) takes null to clear it.
      Json current = t.field->write(*t.component);
      // Applies when the field holds text but the words parsed as something else: 12 becomes "12",
      // and the words Level 3 become "Level 3". A field with visit is left out so that null
      // reaches it as null.
      if (t.index < 0 && current.is_string() && !value.is_string() && !t.field->visit) {
        std::string joined;
        for (auto& w : words) joined += (joined.empty() ? "" : " ") + Unquote(w);
        whole = joined;
      }
      LoadContext ctx;
      ctx.file = "script";
      ctx.pathParts = {t.field->name};
      ctx.ownerType = t.component->type();
      // Reading only collects the references it meets in ctx.refs; the loop below looks up their
      // objects and fills them in. Without that loop a reference field would not get its new
      // object.
      t.field->read(*t.component, whole, ctx);
      ReferenceBinder binder = RunTimeBinder(*engine_.scene());
      for (auto& r : ctx.refs) {
        ReferenceBinder::Found found = binder.Find(r.path, nullptr, "@" + r.path);
        if (!found.object) {
          // The loop goes on after an error, but only the first message is returned.
          ctx.errors.push_back(found.error);
          continue;
        }
        // A reference with a bind function may turn the object down by returning a text, where an
        // empty one means success. One without it has its slot set directly.
        if (r.bind) {
          std::string e = r.bind(*found.object);
          if (!e.empty()) ctx.errors.push_back(e);
        } else {
          *r.slot = found.object->Ref();
        }
      }
      if (!ctx.errors.empty()) return error = ctx.errors.front(), false;
      return true;
    }
    default:
      // Whole objects and components end up here. The label is the name as the script gave it.
      error = "\"" + t.label + "\" is not a value that can be set";
      return false;
  }
}

// Uses JSON that keeps keys in the order they are added, so the order of the lines here is the
// order in the printed output.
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
    // Skipped because the entry's key and its fields both come from the type.
    if (!c->type()) continue;
    Json fields = Json::object();
    fields["enabled"] = c->enabled();
    for (auto* f : c->type()->AllFields()) fields[f->name] = f->write(*c);
    comps[c->type()->name] = fields;
  }
  j["components"] = comps;
  // Children are listed by name only, so printing an object does not print the whole tree under
  // it.
  Json kids = Json::array();
  for (auto& ch : o.children()) kids.push_back(ch->name);
  j["children"] = kids;
  return j;
}

// Gives the screen point to press: the middle of the first collider's bounds, or the object's
// position when it has none. The position alone may lie outside the area that the collider covers.
Vec2 ScriptDriver::PointOf(SceneObject& o) {
  Vec3 p = o.Position();
  for (auto& c : o.components())
    if (auto* col = dynamic_cast<Collider*>(c.get())) {
      p = col->WorldBounds().Center();
      break;
    }
  return engine_.WorldToScreen(p);
}

}  // namespace zh
