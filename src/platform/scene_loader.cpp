/*
 * Builds a Scene out of JSON text, reading in prefab files as entries name them, and gathers
 * faults as lines of text instead of stopping at the first. One walk over the JSON creates the
 * objects, attaches components and reads their fields, and queues whatever can be judged only once
 * the whole scene exists: references, names of clips, pictures and paths, and checks of fields.
 * The queues are then worked off, references first, because the field checks skip a field whose
 * reference failed. Each file is read with its own LoadContext, whose errors and references move
 * to the loader's shared lists through Take. The caller gets a scene only when the error list ends
 * up empty.
 */
#include "platform/scene_loader.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/field_traits.h"
#include "platform/json_text.h"
#include "platform/reference_binder.h"
#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {

namespace fs = std::filesystem;

namespace {

// Counts prefab files open inside one another: an include met at depth 0 to 15 is loaded, one at
// depth 16 is refused even if its name is new.
constexpr int kMaxPrefabDepth = 16;
// With 130 faults the report holds 100 lines and then "… and 30 more errors".
constexpr size_t kMaxErrors = 100;
// Counts "children" lists open at once, over file borders too, since a prefab is built while the
// list that includes it is still being read.
constexpr int kMaxNesting = 100;
// Faster than any screen shows and any drawing has; beyond it a clip's steps get absurd.
constexpr double kMaxClipFps = 240;

// "children/2" becomes "children/2(Zhovrak)": an error then says which object it is about.
void NameSegment(LoadContext& ctx, const std::string& name) {
  if (ctx.pathParts.empty() || name.empty()) return;
  std::string& part = ctx.pathParts.back();
  // Only a bare list index takes a name. A key such as "object" stays as it is, and a part that
  // already ends in ")" is not named twice. The cast is needed because isdigit is undefined for a
  // negative char.
  if (part.empty() || !std::isdigit(static_cast<unsigned char>(part[0])) || part.back() == ')') return;
  part += "(" + name + ")";
}

// The text of a name field, or "" when there is none.
std::string NameOf(const Json& entry) {
  auto it = entry.find("name");
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The state of a single load, shared by the scene file and its prefabs. The queues hold bare
// pointers to components and fields, so nothing may remove an object or a component before the
// last pass has run.
class Loader {
 public:
  Loader(Engine& engine, Scene& scene, std::vector<std::string>& errors)
      : engine_(engine), scene_(scene), errors_(errors) {}

  // The order of "clips" and "objects" in the file does not matter, as clip names are looked up
  // only in CheckNames. Both ways out go through Take, without which the errors in the local
  // context would be lost.
  void LoadRoot(const Json& root, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    if (!root.is_object()) {
      ctx.Error("a scene file holds one JSON object");
      return Take(ctx);
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
      LoadContext::Scope s(ctx, it.key());
      if (it.key() == "clips") {
        ReadClips(it.value(), ctx);
      } else if (it.key() == "objects") {
        if (!it.value().is_array()) {
          ctx.Error("expected a list of objects");
          continue;
        }
        for (size_t i = 0; i < it.value().size(); ++i) {
          LoadContext::Scope s2(ctx, std::to_string(i));
          // Depth 0 means outside any prefab; it grows by one per prefab file, not per level of
          // children.
          Build(it.value()[i], nullptr, ctx, 0);
        }
      } else if (it.key() != "comment") {
        ctx.Error("unknown key (a scene has \"objects\", \"clips\" and \"comment\")");
      }
    }
    Take(ctx);
  }

  // Clips may come from any file of the scene, so names are checked once all are read.
  void CheckNames() {
    // A component's field that was written twice is queued here with its last value only, so a
    // wrong name in a prefab goes unreported once the including entry has replaced it.
    for (auto& n : names_) {
      if (n.kind == NameKind::CLIP && !scene_.Clip(n.name))
        AddError(n.where + "no clip \"" + n.name + "\" in the scene's clips");
      if (n.kind == NameKind::SPRITE && engine_.resources().ArtFile(n.name).empty())
        AddError(n.where + "no picture \"" + n.name + "\" (art/" + n.name + ".svg or .png)");
      if (n.kind == NameKind::PATH && !scene_.PathNodes(n.name))
        AddError(n.where + "no path \"" + n.name + "\" in the scene (a Path with that pathName)");
    }
  }

  // The types' own tests of what their fields hold together; a field whose reference did not
  // bind is left out, as its error is already there.
  void RunChecks() {
    // Needs ResolveRefs to have run: a check may look at bound references, and unbound_ is filled
    // there. An empty string from the check means the fields agree.
    for (auto& c : checks_) {
      if (unbound_.count({c.owner, c.field})) continue;
      std::string fault = c.field->check(*c.owner, scene_);
      if (!fault.empty()) AddError(c.where + fault);
    }
  }

  // Past the cap, a count: a file broken everywhere still gets a readable report.
  void Finish() {
    // Pushed straight to the list, past the cap, so that the count itself is not dropped. It has
    // to come after the other passes, which may still add to dropped_.
    if (dropped_) errors_.push_back("… and " + std::to_string(dropped_) + " more errors");
  }

  void ResolveRefs() {
    // Every object exists now and names stay put: one index instead of a walk per reference.
    ReferenceBinder binder(scene_);
    // A failed reference does not end the loop. Its component and field go into unbound_, so that
    // RunChecks does not report a second fault that merely follows from the first.
    for (auto& r : refs_) {
      ReferenceBinder::Found found = binder.Find(r.path, r.fileRoot, "@" + r.path);
      if (!found.object) {
        AddError(r.where + found.error);
        unbound_.insert({r.owner, r.field});
        continue;
      }
      SceneObject* target = found.object;
      // A reference with a bind function hands it the target, and a non-empty answer is an error;
      // one without gets the object's Ref written into its slot. The slot must still exist by now,
      // which is why DropRefs removes references into replaced fields.
      if (r.bind) {
        std::string err = r.bind(*target);
        if (!err.empty()) {
          AddError(r.where + err);
          unbound_.insert({r.owner, r.field});
          continue;
        }
      } else {
        *r.slot = target->Ref();
      }
    }
  }

 private:
  void AddError(std::string e) {
    if (errors_.size() < kMaxErrors)
      errors_.push_back(std::move(e));
    else
      dropped_++;
  }

  // Emptying the context's lists after the move lets it be used further and taken again without
  // reporting anything twice.
  void Take(LoadContext& ctx) {
    for (auto& e : ctx.errors) AddError(std::move(e));
    ctx.errors.clear();
    for (auto& r : ctx.refs) refs_.push_back(std::move(r));
    ctx.refs.clear();
  }

  // Shared by scene files and prefabs. A faulty clip is still added: its name is then known to
  // CheckNames, and fields that use it do not each bring up another error.
  void ReadClips(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object of clips by name");
    for (auto it = j.begin(); it != j.end(); ++it) {
      LoadContext::Scope s(ctx, it.key());
      const Json& c = it.value();
      if (!c.is_object()) {
        ctx.Error("expected {\"frames\": [...], \"fps\": n, \"loop\": b}");
        continue;
      }
      AnimationClip clip;
      clip.name = it.key();
      for (auto f = c.begin(); f != c.end(); ++f) {
        LoadContext::Scope s2(ctx, f.key());
        if (f.key() == "frames") {
          FieldTraits<std::vector<std::string>>::Read(clip.frames, f.value(), ctx);
        } else if (f.key() == "fps") {
          FieldTraits<double>::Read(clip.fps, f.value(), ctx);
          // 240 passes, 0 and 241 do not. A clip without "fps" keeps the default of 10 and never
          // gets here.
          if (f.value().is_number() && !(clip.fps > 0 && clip.fps <= kMaxClipFps))
            ctx.Error("a clip's fps is above 0 and at most " + std::to_string(static_cast<int>(kMaxClipFps)));
        } else if (f.key() == "loop") {
          FieldTraits<bool>::Read(clip.loop, f.value(), ctx);
        } else {
          ctx.Error("unknown field");
        }
      }
      if (clip.frames.empty()) ctx.Error("a clip needs at least one frame");
      {
        // Opens the "frames" scope again so that a missing picture is reported at its place in the
        // list. The names are queued without an owner, so no later write to a component's field
        // can remove them. The contains test is needed because [] on a const object must not be
        // given an absent key.
        LoadContext::Scope s2(ctx, "frames");
        if (c.contains("frames")) CollectNames(c["frames"], NameKind::SPRITE, ctx, nullptr, nullptr);
      }
      scene_.AddClip(std::move(clip));
    }
  }

  // Sets `file` before the look-up so that the error can name it. A false return means the error
  // is already noted. The file is read and parsed anew for each include, so two entries with the
  // same prefab read it twice.
  bool LoadPrefab(const std::string& name, Json& out, std::string& file, LoadContext& ctx) {
    file = "scenes/prefabs/" + name + ".json";
    std::string path = engine_.resources().Find(file);
    if (path.empty()) {
      ctx.Error("no prefab \"" + name + "\" (" + file + ")");
      return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (!ParseJsonText(text.str(), out, why)) {
      ctx.Error("prefab " + file + ": " + why);
      return false;
    }
    return true;
  }

  // A single number is a short form: scale 2 becomes (2, 2, 1), leaving depth alone, and rotation
  // 90 becomes (0, 0, 90), a turn in the picture plane. Any other value goes to the Vec3 reader.
  void ReadTransform(SceneObject& o, const std::string& key, const Json& v, LoadContext& ctx) {
    if (key == "position") {
      FieldTraits<Vec3>::Read(o.localPosition, v, ctx);
    } else if (key == "scale") {
      if (v.is_number())
        o.localScale = {v.get<double>(), v.get<double>(), 1};
      else
        FieldTraits<Vec3>::Read(o.localScale, v, ctx);
    } else if (key == "rotation") {
      if (v.is_number())
        o.localRotation = {0, 0, v.get<double>()};
      else
        FieldTraits<Vec3>::Read(o.localRotation, v, ctx);
    }
  }

  // The place is kept as text because the context's path has moved on, or is gone, when the name
  // is looked up. Owner and field are null for the frames of a clip.
  struct PendingName {
    NameKind kind;
    std::string name;
    std::string where;
    const Component* owner;
    const FieldInfo* field;
  };

  // A name field holds one name or a list of them; anything else was already refused by its
  // reader, so nothing here descends further than one list.
  void CollectNames(const Json& v, NameKind kind, LoadContext& ctx, const Component* c,
                    const FieldInfo* field) {
    // An empty name is not queued, so it counts as no name at all and not as a missing one.
    auto one = [&](const Json& n) {
      if (n.is_string() && !n.get<std::string>().empty())
        names_.push_back({kind, n.get<std::string>(), ctx.ErrorPrefix(), c, field});
    };
    if (!v.is_array()) return one(v);
    for (size_t i = 0; i < v.size(); ++i) {
      LoadContext::Scope s(ctx, std::to_string(i));
      one(v[i]);
    }
  }

  struct PendingCheck {
    const Component* owner;
    const FieldInfo* field;
    std::string where;
  };

  // A fault is reported where the field was last written, or where it would go when no file wrote it.
  void NoteCheck(const Component& c, const FieldInfo& field, std::string where, bool written) {
    // Keeps one entry per component and field. If a prefab writes a field and the including entry
    // writes it again, the place moves to the including entry; if that entry lists the component
    // but not the field, the prefab's place stays.
    for (auto& p : checks_)
      if (p.owner == &c && p.field == &field) {
        if (written) p.where = std::move(where);
        return;
      }
    checks_.push_back({&c, &field, std::move(where)});
  }
  // Queues each field that has a check, written or not, because default values can break a rule as
  // well.
  void NoteChecks(const Component& c, const TypeInfo& type, LoadContext& ctx) {
    for (const FieldInfo* f : type.AllFields())
      if (f->check) {
        LoadContext::Scope s(ctx, f->name);
        NoteCheck(c, *f, ctx.ErrorPrefix(), false);
      }
  }

  // Searches both lists: references from the file being read are still in its context, while those
  // of a finished prefab have already moved to refs_.
  void DropRefs(const Component* c, const FieldInfo* field, LoadContext& ctx) {
    auto same = [&](const PendingRef& r) { return r.owner == c && r.field == field; };
    std::erase_if(ctx.refs, same);
    std::erase_if(refs_, same);
  }

  void ReadComponents(SceneObject& o, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object of components by type name");
    for (auto it = j.begin(); it != j.end(); ++it) {
      LoadContext::Scope s(ctx, it.key());
      const TypeInfo* type = Types().Find(it.key());
      // A type that is registered without a create function cannot be attached, so it is reported
      // like an unknown one.
      if (!type || !type->create) {
        ctx.Error("unknown component type \"" + it.key() + "\"");
        continue;
      }
      Component* c = o.ComponentByType(it.key());
      // Only an exact match of type is edited in place. Anything else gets a new component, whose
      // fields start from their defaults and have no older references to drop.
      bool fresh = !c || c->type() != type;
      if (fresh) c = o.Attach(Types().Create(*type), false);
      if (!it.value().is_object()) {
        ctx.Error("expected an object of fields");
        continue;
      }
      const TypeInfo* savedOwner = ctx.ownerType;
      ctx.ownerType = type;
      NoteChecks(*c, *type, ctx);
      for (auto f = it.value().begin(); f != it.value().end(); ++f) {
        LoadContext::Scope s2(ctx, f.key());
        // Handled before the type's own fields, so the key works on every component and a field of
        // that name would never be reached.
        if (f.key() == "enabled") {
          bool on = true;
          FieldTraits<bool>::Read(on, f.value(), ctx);
          c->SetEnabled(on);
          continue;
        }
        const FieldInfo* field = type->Field(f.key());
        if (!field) {
          ctx.Error(type->name + " has no such field");
          continue;
        }
        // An including entry overrides what its prefab set: the prefab's pending
        // references for this field would write into a list that is gone.
        if (!fresh) DropRefs(c, field, ctx);
        if (field->check) NoteCheck(*c, *field, ctx.ErrorPrefix(), true);
        // Taken after DropRefs, which may shorten ctx.refs; an earlier count could point past the
        // new entries. If it is 3 and the field reads a list of two references, entries 3 and 4
        // get the owner and field below. DropRefs and unbound_ rely on those marks.
        size_t before = ctx.refs.size();
        field->read(*c, f.value(), ctx);
        if (field->names != NameKind::NONE) {
          // The name read before, perhaps from a prefab, is no longer in the field and must not be
          // checked.
          std::erase_if(names_, [&](const PendingName& n) { return n.owner == c && n.field == field; });
          CollectNames(f.value(), field->names, ctx, c, field);
        }
        for (size_t k = before; k < ctx.refs.size(); ++k) {
          ctx.refs[k].owner = c;
          ctx.refs[k].field = field;
        }
      }
      ctx.ownerType = savedOwner;
    }
  }

  // An entry of a list of objects: a plain object, or a prefab and the keys that override it.
  void Build(const Json& entry, SceneObject* parent, LoadContext& ctx, int depth) {
    if (!entry.is_object()) return ctx.Error("expected an object");
    // Counts entries over all files of the load. The depth limit alone would not hold the number
    // down: prefabs that each include the next ten times make 100,000 entries after five levels
    // and 1,000,000 after six.
    if (++objects_ > 200000) return ctx.Error("too many objects");
    std::string label = NameOf(entry);
    // An include without a name of its own is shown in error paths under its prefab's name.
    if (label.empty() && entry.contains("prefab") && entry["prefab"].is_string())
      label = entry["prefab"].get<std::string>();
    NameSegment(ctx, label);
    if (!entry.contains("prefab")) {
      ApplyKeys(entry, nullptr, parent, ctx, depth, Role::PLAIN);
      return;
    }
    SceneObject* o = nullptr;
    {
      LoadContext::Scope s(ctx, "prefab");
      const Json& p = entry["prefab"];
      if (!p.is_string()) return ctx.Error("expected a prefab name");
      std::string name = p.get<std::string>();
      // Plain names only: "../" could alias a prefab past the self-inclusion check.
      if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        return ctx.Error("a prefab is named without a folder (\"" + name + "\")");
      // The stack holds only the prefabs open right now, so the same prefab may stand many times
      // side by side; just an include inside itself is refused.
      if (depth >= kMaxPrefabDepth || prefabStack_.count(name))
        return ctx.Error("prefab \"" + name + "\" includes itself");
      Json pj;
      std::string file;
      if (!LoadPrefab(name, pj, file, ctx)) return;
      // No return may come between this insert and the erase below, or later includes of the same
      // prefab would be refused.
      prefabStack_.insert(name);
      // A context of its own makes error paths start at the prefab file and keeps "./" in its
      // references apart from the including file's root.
      LoadContext pctx;
      pctx.file = file;
      if (!pj.is_object() || !pj.contains("object")) {
        pctx.Error("a prefab holds {\"object\": {...}} and may hold \"clips\"");
      } else {
        for (auto it = pj.begin(); it != pj.end(); ++it) {
          LoadContext::Scope s2(pctx, it.key());
          if (it.key() == "clips")
            ReadClips(it.value(), pctx);
          else if (it.key() == "object")
            o = BuildPlain(it.value(), parent, pctx, depth + 1);
          else if (it.key() != "comment")
            pctx.Error("unknown key (a prefab has \"object\", \"clips\" and \"comment\")");
        }
      }
      // Runs before the including entry's keys are applied, so that DropRefs finds the prefab's
      // references in refs_.
      Take(pctx);
      prefabStack_.erase(name);
    }
    // Keys of the including entry override what the prefab set.
    if (o) ApplyKeys(entry, o, parent, ctx, depth, Role::INCLUDE);
  }

  // The root object of a prefab file: "./" in its references starts here.
  SceneObject* BuildPlain(const Json& entry, SceneObject* parent, LoadContext& ctx, int depth) {
    // Returns the object so that the including entry can edit it, or null when none was made; the
    // caller then skips its own keys.
    if (!entry.is_object()) {
      ctx.Error("expected an object");
      return nullptr;
    }
    if (entry.contains("prefab")) {
      // A prefab whose root is itself a prefab.
      size_t before = parent ? parent->children().size() : scene_.roots().size();
      Build(entry, parent, ctx, depth);
      auto& list = parent ? parent->children() : scene_.roots();
      return list.size() > before ? list.back().get() : nullptr;
    }
    // Restored afterwards because ApplyKeys points fileRoot at the object it creates.
    SceneObject* saved = ctx.fileRoot;
    SceneObject* o = ApplyKeys(entry, nullptr, parent, ctx, depth, Role::FILE_ROOT);
    ctx.fileRoot = saved;
    return o;
  }

  // How the keys of an entry meet the object they describe.
  enum class Role {
    PLAIN,      // a new object
    FILE_ROOT,  // a new object at the root of a prefab file
    INCLUDE,    // the root of a prefab just built, edited by the entry that included it
    OVERRIDE,   // an object inside an included prefab, edited by that entry's "overrides"
  };

  // Creates an object when `existing` is null, else edits the one given, then applies the keys of
  // the entry one by one. Keys that are absent leave the object as it was, which is what lets an
  // include or an override change a single value. Bad keys are noted and skipped; null comes back
  // only for a new object without a name.
  SceneObject* ApplyKeys(const Json& entry, SceneObject* existing, SceneObject* parent, LoadContext& ctx,
                         int depth, Role role) {
    SceneObject* o = existing;
    if (!o) {
      if (NameOf(entry).empty()) {
        ctx.Error("every object needs a \"name\"");
        return nullptr;
      }
      o = scene_.CreateObject(NameOf(entry), parent);
      // Set before the keys are read, since components and children below may hold references that
      // start with "./".
      if (role == Role::FILE_ROOT) ctx.fileRoot = o;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      LoadContext::Scope s(ctx, key);
      // An include or override may rename what the prefab built. References are resolved later and
      // see the new name: a prefab root "Enemy" included as "Boss" is found as "Boss".
      if (key == "name") {
        if (!it.value().is_string() || it.value().get<std::string>().empty())
          ctx.Error("expected a name");
        else
          o->name = it.value().get<std::string>();
      } else if (key == "comment" || (key == "prefab" && role == Role::INCLUDE)) {
        continue;
      } else if (key == "prefab") {
        ctx.Error("an override edits what the prefab built; a prefab is added under \"children\"");
      } else if (key == "overrides") {
        if (role == Role::INCLUDE)
          ApplyOverrides(it.value(), *o, ctx, depth);
        else
          ctx.Error("only an entry that includes a prefab has \"overrides\"");
      } else if (key == "active") {
        bool on = true;
        FieldTraits<bool>::Read(on, it.value(), ctx);
        o->SetActive(on);
      } else if (key == "position" || key == "scale" || key == "rotation") {
        ReadTransform(*o, key, it.value(), ctx);
      } else if (key == "components") {
        ReadComponents(*o, it.value(), ctx);
      } else if (key == "children") {
        if (!it.value().is_array()) {
          ctx.Error("expected a list of objects");
          continue;
        }
        // Each level costs stack here and in every walk of the tree later.
        if (nesting_ >= kMaxNesting) {
          ctx.Error("objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
          continue;
        }
        nesting_++;
        for (size_t i = 0; i < it.value().size(); ++i) {
          LoadContext::Scope s2(ctx, std::to_string(i));
          // Passes the same depth, as children in this file are no deeper in prefabs. The new
          // objects are added to those already there, for an include too.
          Build(it.value()[i], o, ctx, depth);
        }
        nesting_--;
      } else {
        ctx.Error(
            "unknown key (an object has name, active, position, scale, rotation, components, children, "
            "prefab, overrides)");
      }
    }
    return o;
  }

  // {"HUD/Coins": {...}, "Cover": {...}}: objects inside the prefab, each edited with an object's keys
  // (children given there are added to what the prefab built).
  void ApplyOverrides(const Json& edits, SceneObject& root, LoadContext& ctx, int depth) {
    if (!edits.is_object())
      return ctx.Error("expected an object of edits by a path inside the prefab (\"HUD/Coins\")");
    for (auto it = edits.begin(); it != edits.end(); ++it) {
      LoadContext::Scope s(ctx, it.key());
      const std::string& path = it.key();
      // Catches ".." as the whole path, at its start, in its middle and at its end, such as
      // "../A", "A/../B" and "A/..", any of which could step out of the prefab. A name that merely
      // begins with two dots, like "..A", is allowed.
      bool leaves = path == ".." || path.rfind("../", 0) == 0 || path.find("/../") != std::string::npos ||
                    (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0);
      if (path.empty() || leaves) {
        ctx.Error("an override names an object inside the prefab, by its path from the prefab's root");
        continue;
      }
      SceneObject* target = root.FindDescendant(path);
      if (!target) {
        ctx.Error("the prefab has no object at \"" + path + "\"");
        continue;
      }
      if (!it.value().is_object()) {
        ctx.Error("expected an object");
        continue;
      }
      // The OVERRIDE role makes "prefab" and "overrides" errors inside an edit, so edits do not
      // nest.
      ApplyKeys(it.value(), target, target->parent(), ctx, depth, Role::OVERRIDE);
    }
  }

  Engine& engine_;
  Scene& scene_;
  std::vector<std::string>& errors_;
  std::vector<PendingRef> refs_;
  std::vector<PendingName> names_;
  std::vector<PendingCheck> checks_;
  std::set<std::pair<const void*, const void*>> unbound_;  // component and field of a reference that failed
  std::set<std::string> prefabStack_;
  size_t objects_ = 0;
  size_t dropped_ = 0;
  int nesting_ = 0;
};

}  // namespace

// `errors` has to come in empty: the result depends on the whole list, so a line left from an
// earlier load would turn a good scene into null. Text that does not parse ends the load at once,
// as there is nothing to walk.
std::unique_ptr<Scene> LoadSceneFromText(Engine& engine, const std::string& name, const std::string& text,
                                         const std::string& fileLabel, std::vector<std::string>& errors) {
  Json root;
  std::string why;
  if (!ParseJsonText(text, root, why)) {
    errors.push_back(fileLabel + ": " + why);
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(engine, name);
  Loader loader(engine, *scene, errors);
  // Every check runs whatever the others found, so one load lists all there is to mend.
  loader.LoadRoot(root, fileLabel);
  loader.ResolveRefs();
  loader.CheckNames();
  loader.RunChecks();
  loader.Finish();
  if (!errors.empty()) return nullptr;
  return scene;
}

std::unique_ptr<Scene> LoadSceneByName(Engine& engine, const std::string& name,
                                       std::vector<std::string>& errors) {
  // A name with a folder in it never reaches the file look-up. It ends in the same error as a
  // scene that does not exist, because both leave the path empty.
  bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
  std::string path = plain ? engine.resources().SceneFile(name) : "";
  if (path.empty()) {
    errors.push_back("no scene named \"" + name + "\" (looked for scenes/" + name + ".json)");
    return nullptr;
  }
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadSceneFromText(engine, name, ss.str(), "scenes/" + name + ".json", errors);
}

// Gathers names over all resource roots; the set lists a scene found in several roots once and
// puts the names in order.
std::vector<std::string> ShippedScenes(const Engine& engine) {
  std::set<std::string> names;
  for (auto& root : const_cast<Engine&>(engine).resources().roots()) {
    // With an error code, a root that has no "scenes" folder gives an empty iteration instead of
    // an exception. The iterator does not go into subfolders, so files in scenes/prefabs are not
    // listed as scenes.
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(root) / "scenes", ec))
      if (e.path().extension() == ".json") names.insert(e.path().stem().string());
  }
  return {names.begin(), names.end()};
}

}  // namespace zh
