#include "platform/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/field_traits.h"
#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxPrefabDepth = 16;
constexpr size_t kMaxErrors = 50;
constexpr int kMaxNesting = 100;

class Loader {
 public:
  Loader(Engine& engine, Scene& scene, std::vector<std::string>& errors)
      : engine_(engine), scene_(scene), errors_(errors) {}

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
    for (auto& n : names_) {
      if (n.kind == NameKind::CLIP && !scene_.Clip(n.name))
        AddError(n.where + "no clip \"" + n.name + "\" in the scene's clips");
      if (n.kind == NameKind::SPRITE && engine_.resources().ArtFile(n.name).empty())
        AddError(n.where + "no picture \"" + n.name + "\" (art/" + n.name + ".svg or .png)");
    }
  }

  void ResolveRefs() {
    // Every object exists now and names stay put: one index instead of a walk per reference.
    scene_.ForEachObject([&](SceneObject& o) { byName_[o.name].push_back(&o); });
    for (auto& r : refs_) {
      SceneObject* target = Resolve(r.path, r.fileRoot, r.where);
      if (!target) continue;
      if (r.bind) {
        std::string err = r.bind(*target);
        if (!err.empty()) {
          AddError(r.where + err);
          continue;
        }
      } else {
        *r.slot = target->Ref();
      }
    }
  }

 private:
  void AddError(std::string e) {
    if (errors_.size() < kMaxErrors) errors_.push_back(std::move(e));
  }

  void Take(LoadContext& ctx) {
    for (auto& e : ctx.errors) AddError(std::move(e));
    ctx.errors.clear();
    for (auto& r : ctx.refs) refs_.push_back(std::move(r));
    ctx.refs.clear();
  }

  SceneObject* Resolve(const std::string& path, SceneObject* fileRoot, const std::string& where) {
    SceneObject* found = nullptr;
    if (path == "." || path.rfind("./", 0) == 0) {
      if (fileRoot) {
        found = path == "." ? fileRoot : fileRoot->FindDescendant(path.substr(2));
      } else {
        found = path == "." ? nullptr : scene_.Find(path.substr(2));
      }
    } else if (path.find('/') == std::string::npos) {
      auto it = byName_.find(path);
      size_t count = it == byName_.end() ? 0 : it->second.size();
      if (count > 1) {
        AddError(where + "\"@" + path + "\" names " + std::to_string(count) +
                 " objects; write its path from the root");
        return nullptr;
      }
      found = count ? it->second.front() : nullptr;
    } else {
      // The first root of that name that has the rest of the path, as Scene::Find does.
      size_t slash = path.find('/');
      auto it = byName_.find(path.substr(0, slash));
      if (it != byName_.end())
        for (SceneObject* o : it->second)
          if (!o->parent() && (found = o->FindDescendant(path.substr(slash + 1)))) break;
    }
    if (!found) AddError(where + "no object at \"@" + path + "\"");
    return found;
  }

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
        } else if (f.key() == "loop") {
          FieldTraits<bool>::Read(clip.loop, f.value(), ctx);
        } else {
          ctx.Error("unknown field");
        }
      }
      if (clip.frames.empty()) ctx.Error("a clip needs at least one frame");
      {
        LoadContext::Scope s2(ctx, "frames");
        if (c.contains("frames")) CollectNames(c["frames"], NameKind::SPRITE, ctx, nullptr, nullptr);
      }
      scene_.AddClip(std::move(clip));
    }
  }

  bool LoadPrefab(const std::string& name, Json& out, std::string& file, LoadContext& ctx) {
    file = "scenes/prefabs/" + name + ".json";
    std::string path = engine_.resources().Find(file);
    if (path.empty()) {
      ctx.Error("no prefab \"" + name + "\" (" + file + ")");
      return false;
    }
    std::ifstream in(path);
    out = Json::parse(in, nullptr, false);
    if (out.is_discarded()) {
      ctx.Error("prefab " + file + " is not valid JSON");
      return false;
    }
    return true;
  }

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

  struct PendingName {
    NameKind kind;
    std::string name;
    std::string where;
    const Component* owner;
    const FieldInfo* field;
  };

  void CollectNames(const Json& v, NameKind kind, LoadContext& ctx, const Component* c,
                    const FieldInfo* field) {
    if (v.is_string()) {
      if (!v.get<std::string>().empty())
        names_.push_back({kind, v.get<std::string>(), ctx.ErrorPrefix(), c, field});
    } else if (v.is_array()) {
      for (size_t i = 0; i < v.size(); ++i) {
        LoadContext::Scope s(ctx, std::to_string(i));
        CollectNames(v[i], kind, ctx, c, field);
      }
    }
  }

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
      if (!type || !type->create) {
        ctx.Error("unknown component type \"" + it.key() + "\"");
        continue;
      }
      Component* c = o.ComponentByType(it.key());
      bool fresh = !c || c->type() != type;
      if (fresh) c = o.Attach(Types().Create(*type), false);
      if (!it.value().is_object()) {
        ctx.Error("expected an object of fields");
        continue;
      }
      const TypeInfo* savedOwner = ctx.ownerType;
      ctx.ownerType = type;
      for (auto f = it.value().begin(); f != it.value().end(); ++f) {
        LoadContext::Scope s2(ctx, f.key());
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
        size_t before = ctx.refs.size();
        field->read(*c, f.value(), ctx);
        if (field->names != NameKind::NONE) {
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

  void Build(const Json& entry, SceneObject* parent, LoadContext& ctx, int depth) {
    if (!entry.is_object()) return ctx.Error("expected an object");
    if (++objects_ > 200000) return ctx.Error("too many objects");
    SceneObject* o = nullptr;
    if (entry.contains("prefab")) {
      LoadContext::Scope s(ctx, "prefab");
      const Json& p = entry["prefab"];
      if (!p.is_string()) return ctx.Error("expected a prefab name");
      std::string name = p.get<std::string>();
      // Plain names only: "../" could alias a prefab past the self-inclusion check.
      if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        return ctx.Error("a prefab is named without a folder (\"" + name + "\")");
      if (depth >= kMaxPrefabDepth || prefabStack_.count(name))
        return ctx.Error("prefab \"" + name + "\" includes itself");
      Json pj;
      std::string file;
      if (!LoadPrefab(name, pj, file, ctx)) return;
      prefabStack_.insert(name);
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
            o = BuildPlain(it.value(), parent, pctx, depth + 1, true);
          else if (it.key() != "comment")
            pctx.Error("unknown key (a prefab has \"object\", \"clips\" and \"comment\")");
        }
      }
      Take(pctx);
      prefabStack_.erase(name);
      if (!o) return;
    }
    // Keys of the including entry override what the prefab set.
    ApplyKeys(entry, o, parent, ctx, depth);
  }

  SceneObject* BuildPlain(const Json& entry, SceneObject* parent, LoadContext& ctx, int depth,
                          bool isFileRoot) {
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
    SceneObject* saved = ctx.fileRoot;
    SceneObject* o = ApplyKeys(entry, nullptr, parent, ctx, depth, isFileRoot);
    ctx.fileRoot = saved;
    return o;
  }

  SceneObject* ApplyKeys(const Json& entry, SceneObject* existing, SceneObject* parent, LoadContext& ctx,
                         int depth, bool isFileRoot = false) {
    SceneObject* o = existing;
    if (!o) {
      if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty()) {
        ctx.Error("every object needs a \"name\"");
        return nullptr;
      }
      o = scene_.CreateObject(entry["name"].get<std::string>(), parent);
      if (isFileRoot) ctx.fileRoot = o;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      LoadContext::Scope s(ctx, key);
      if (key == "name") {
        if (!it.value().is_string() || it.value().get<std::string>().empty())
          ctx.Error("expected a name");
        else
          o->name = it.value().get<std::string>();
      } else if (key == "prefab" || key == "comment") {
        continue;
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
          Build(it.value()[i], o, ctx, depth);
        }
        nesting_--;
      } else {
        ctx.Error(
            "unknown key (an object has name, active, position, scale, rotation, components, children, "
            "prefab)");
      }
    }
    return o;
  }

  Engine& engine_;
  Scene& scene_;
  std::vector<std::string>& errors_;
  std::vector<PendingRef> refs_;
  std::vector<PendingName> names_;
  std::set<std::string> prefabStack_;
  std::unordered_map<std::string, std::vector<SceneObject*>> byName_;
  size_t objects_ = 0;
  int nesting_ = 0;
};

// Each component's own rules, its bases' first, once every reference is bound.
void CheckRules(const Scene& scene, const std::string& file, std::vector<std::string>& errors) {
  scene.ForEachObject([&](SceneObject& o) {
    for (const auto& c : o.components()) {
      std::vector<const TypeInfo*> chain;
      for (const TypeInfo* t = c->type(); t; t = t->base) chain.insert(chain.begin(), t);
      for (const TypeInfo* t : chain)
        for (const auto& rule : t->checks) {
          std::vector<std::string> problems;
          rule(*c, problems);
          for (auto& p : problems)
            if (errors.size() < kMaxErrors)
              errors.push_back(file + ": object \"" + o.Path() + "\": " + c->type()->name + ": " + p);
        }
    }
  });
}

}  // namespace

std::unique_ptr<Scene> LoadSceneFromText(Engine& engine, const std::string& name, const std::string& text,
                                         const std::string& fileLabel, std::vector<std::string>& errors) {
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    // Parse again with exceptions only to get the position of the fault.
    try {
      Json again = Json::parse(text);
      (void)again;
    } catch (const std::exception& e) {
      errors.push_back(fileLabel + ": not valid JSON: " + e.what());
      return nullptr;
    }
    errors.push_back(fileLabel + ": not valid JSON");
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(engine, name);
  Loader loader(engine, *scene, errors);
  loader.LoadRoot(root, fileLabel);
  if (errors.empty()) loader.ResolveRefs();
  if (errors.empty()) loader.CheckNames();
  if (errors.empty()) CheckRules(*scene, fileLabel, errors);
  if (!errors.empty()) return nullptr;
  return scene;
}

std::unique_ptr<Scene> LoadSceneByName(Engine& engine, const std::string& name,
                                       std::vector<std::string>& errors) {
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

std::vector<std::string> ShippedScenes(const Engine& engine) {
  std::set<std::string> names;
  for (auto& root : const_cast<Engine&>(engine).resources().roots()) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(root) / "scenes", ec))
      if (e.path().extension() == ".json") names.insert(e.path().stem().string());
  }
  return {names.begin(), names.end()};
}

}  // namespace zh
