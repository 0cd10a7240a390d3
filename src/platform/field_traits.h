// How each kind of field is read from scene data, written out for the script
// driver, and walked for the references it holds.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/easing.h"
#include "platform/math.h"
#include "platform/object_ref.h"
#include "platform/scene_object.h"

namespace zh {

using Json = nlohmann::ordered_json;
struct TypeInfo;

// The name of a method of the component that holds the field (scene data
// that says which method to call by name); checked when the scene loads.
struct MethodName {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const MethodName&) const = default;
};

// A reference that has been read but not yet tied to its object. The slot, and the pointer that
// bind may capture, aim into the component's own field, so that field must not move or be freed
// while the entry is held.
struct PendingRef {
  ObjectRef* slot;
  std::string path;                               // as written, without the leading "@"
  std::string where;                              // "file: /json/path: field \"f\": ", for errors
  SceneObject* fileRoot;                          // what "./" means
  std::function<std::string(SceneObject&)> bind;  // returns an error, or "" when the target fits
  // The component and field that asked; a later value for the same field drops this one.
  const void* owner = nullptr;
  const void* field = nullptr;
};

// Passed down through nested Read calls. A reader that rejects a value calls Error and returns,
// leaving the field as it was, and its caller goes on with the next one, so a single load can
// gather several errors.
struct LoadContext {
  std::string file;
  std::vector<std::string> pathParts;
  std::vector<std::string> errors;
  std::vector<PendingRef> refs;
  const TypeInfo* ownerType = nullptr;  // for MethodName checks
  SceneObject* fileRoot = nullptr;

  std::string JsonPath() const;
  void Error(const std::string& what);
  std::string ErrorPrefix() const;
  // Holds one path part for as long as a nested read runs. The destructor pops it on every way
  // out, early returns included; it removes whatever part is last, so scopes must end in the
  // reverse order of their start.
  struct Scope {
    LoadContext& ctx;
    Scope(LoadContext& c, std::string part) : ctx(c) { ctx.pathParts.push_back(std::move(part)); }
    ~Scope() { ctx.pathParts.pop_back(); }
  };
};

bool OwnerHasMethod(const TypeInfo& type, const std::string& name);

class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  virtual void Visit(ObjectRef& ref) = 0;
};

std::string RefToText(const ObjectRef& ref);

// Left undefined on purpose of use: a field whose type matches no specialisation below fails to
// compile. Each specialisation gives kHasRefs, Read and Write, and also Visit when kHasRefs is
// true. The unnamed second parameter is where enable_if selects whole families of types.
template <class T, class = void>
struct FieldTraits;

// Enumerations may name their constants for scene data by specialising this.
template <class E>
struct EnumNames {
  // The position in the list is the constant's value, so a specialisation must list names in value
  // order from 0 without gaps. While the list is empty, scene data can give only numbers and Write
  // gives numbers back.
  static constexpr std::array<const char*, 0> names{};
};

// Collects a record's fields as closures over pointers to members. They hold no instance, so one
// table serves every R, and fields of different types fit in one list.
template <class R>
class RecordBuilder {
 public:
  struct Entry {
    std::string name;
    std::function<void(R&, const Json&, LoadContext&)> read;
    std::function<Json(const R&)> write;
    std::function<void(R&, RefVisitor&)> visit;
  };
  template <class T>
  RecordBuilder& Field(const char* name, T R::*m) {
    Entry e;
    e.name = name;
    e.read = [m](R& r, const Json& j, LoadContext& ctx) { FieldTraits<T>::Read(r.*m, j, ctx); };
    e.write = [m](const R& r) { return FieldTraits<T>::Write(r.*m); };
    // Types without references define no Visit, so the call must not even be compiled for them.
    // Their visit stays an empty function, which the record's Visit tests for.
    if constexpr (FieldTraits<T>::kHasRefs)
      e.visit = [m](R& r, RefVisitor& v) { FieldTraits<T>::Visit(r.*m, v); };
    entries.push_back(std::move(e));
    return *this;
  }
  std::vector<Entry> entries;
};

// A type counts as a record when it has a static Describe that accepts its builder; this is what
// selects the last specialisation below.
template <class T>
concept Record = requires(RecordBuilder<T>& b) {
  T::Describe(b);
};

template <>
struct FieldTraits<bool> {
  static constexpr bool kHasRefs = false;
  static void Read(bool& v, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.Error("expected true or false");
    v = j.get<bool>();
  }
  static Json Write(bool v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr bool kHasRefs = false;
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer() && Fits(j)) {
      // The range is checked before get, which converts without complaint: 300 read into an 8-bit
      // unsigned field would become 44.
      v = j.get<T>();
    } else if (j.is_number_float() && FitsWhole(j.get<double>())) {
      // A whole number written as 3.0 is accepted here, while 3.5 fails the floor test.
      v = static_cast<T>(j.get<double>());
    } else {
      ctx.Error("expected a whole number");
    }
  }
  static Json Write(T v) { return v; }
  // Casting a number out of T's range is undefined, so the range comes first.
  static bool FitsWhole(double d) {
    // The upper bound is the power of two just past the maximum, and is exclusive. That power is
    // exact as a double, whereas the largest 64-bit value would round up and let one too many
    // through. For a 32-bit int, 2147483647.0 passes and 2147483648.0 does not.
    return d >= static_cast<double>(std::numeric_limits<T>::min()) &&
           d < std::ldexp(1.0, std::numeric_limits<T>::digits) && d == std::floor(d);
  }
  static bool Fits(const Json& j) {
    // Large unsigned values are compared as unsigned, since reading them as int64_t could turn
    // them negative.
    if (j.is_number_unsigned())
      return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    int64_t i = j.get<int64_t>();
    if constexpr (std::is_signed_v<T>)
      return i >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
             i <= static_cast<int64_t>(std::numeric_limits<T>::max());
    else
      return i >= 0 && static_cast<uint64_t>(i) <= static_cast<uint64_t>(std::numeric_limits<T>::max());
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr bool kHasRefs = false;
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Error("expected a number");
    v = j.get<T>();
  }
  static Json Write(T v) { return v; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool kHasRefs = false;
  static void Read(E& v, const Json& j, LoadContext& ctx) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (j.get<std::string>() == names[i]) {
          v = static_cast<E>(i);
          return;
        }
      return ctx.Error("unknown constant \"" + j.get<std::string>() + "\"");
    }
    // The check for int is borrowed so that the get below cannot wrap.
    if (!j.is_number_integer() || !FieldTraits<int>::Fits(j))
      return ctx.Error("expected a constant name or a whole number");
    int i = j.get<int>();
    // With names listed, a number must belong to one of them: three names allow 0 to 2. Without
    // names, whatever fits an int is taken.
    if (!names.empty() && (i < 0 || i >= static_cast<int>(names.size())))
      return ctx.Error("constant " + std::to_string(i) + " out of range");
    v = static_cast<E>(i);
  }
  static Json Write(E v) {
    const auto& names = EnumNames<E>::names;
    // A negative value turns into a huge index here, fails the next test and is written as a
    // number.
    size_t i = static_cast<size_t>(v);
    if (i < names.size()) return names[i];
    return static_cast<int>(v);
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kHasRefs = false;
  static void Read(std::string& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a string");
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<MethodName> {
  static constexpr bool kHasRefs = false;
  static void Read(MethodName& v, const Json& j, LoadContext& ctx);
  static Json Write(const MethodName& v) { return v.name; }
};

// An easing is written by its curve's name; a name no curve has stops the load.
template <>
struct FieldTraits<Ease> {
  static constexpr bool kHasRefs = false;
  static void Read(Ease& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected an easing name such as \"easeOutExpo\"");
    auto e = ParseEase(j.get<std::string>());
    if (!e) return ctx.Error("unknown easing \"" + j.get<std::string>() + "\"");
    v = *e;
  }
  static Json Write(Ease v) { return std::string(EaseName(v)); }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr bool kHasRefs = false;
  static void Read(Vec3& v, const Json& j, LoadContext& ctx);
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Vec2> {
  static constexpr bool kHasRefs = false;
  static void Read(Vec2& v, const Json& j, LoadContext& ctx);
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Color> {
  static constexpr bool kHasRefs = false;
  static void Read(Color& v, const Json& j, LoadContext& ctx);
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldTraits<ObjectRef> {
  static constexpr bool kHasRefs = true;
  // A plain object reference needs no particular component, so it passes no bind function.
  static void Read(ObjectRef& v, const Json& j, LoadContext& ctx) { ReadRef(v, j, ctx, nullptr); }
  static Json Write(const ObjectRef& v) {
    // An empty reference and one whose object is destroyed both test false, so both are written as
    // null.
    if (!v) return nullptr;
    return RefToText(v);
  }
  static void Visit(ObjectRef& v, RefVisitor& vis) { vis.Visit(v); }
  static void ReadRef(ObjectRef& v, const Json& j, LoadContext& ctx,
                      std::function<std::string(SceneObject&)> bind);
};

template <class T>
struct ComponentTypeName {
  static std::string Get();
};

template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr bool kHasRefs = true;
  static void Read(Ref<T>& v, const Json& j, LoadContext& ctx) {
    // The address is kept for the closure, which fills in the component once the object is known.
    Ref<T>* slot = &v;
    FieldTraits<ObjectRef>::ReadRef(v.object(), j, ctx, [slot](SceneObject& o) -> std::string {
      T* c = o.GetComponent<T>();
      // A non-empty result is the error text; the slot is then left without a component.
      if (!c) return "object \"" + o.Path() + "\" has no " + ComponentTypeName<T>::Get();
      slot->Set(o.Ref(), c);
      return "";
    });
  }
  static Json Write(const Ref<T>& v) { return FieldTraits<ObjectRef>::Write(v.object()); }
  // The visitor may point the reference at another object, so the component is looked up again
  // afterwards. Otherwise the object and component halves could belong to different objects.
  static void Visit(Ref<T>& v, RefVisitor& vis) {
    vis.Visit(v.object());
    SceneObject* o = v.object().get();
    v.Set(v.object(), o ? o->GetComponent<T>() : nullptr);
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr bool kHasRefs = FieldTraits<T>::kHasRefs;
  static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected a list");
    // Emptied first so that each slot starts from its default: the list read replaces the old one
    // and nothing is merged.
    v.clear();
    v.resize(j.size());  // sized once: references are written into these slots later
    for (size_t i = 0; i < j.size(); ++i) {
      // The index becomes a path part, so an error in the third element is reported under "2".
      LoadContext::Scope s(ctx, std::to_string(i));
      FieldTraits<T>::Read(v[i], j[i], ctx);
    }
  }
  static Json Write(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldTraits<T>::Write(e));
    return out;
  }
  static void Visit(std::vector<T>& v, RefVisitor& vis) {
    if constexpr (FieldTraits<T>::kHasRefs)
      for (auto& e : v) FieldTraits<T>::Visit(e, vis);
  }
};

template <Record R>
struct FieldTraits<R> {
  // Built on the first call and shared from then on, so Describe runs once per record type.
  static const RecordBuilder<R>& Table() {
    static const RecordBuilder<R> table = [] {
      RecordBuilder<R> b;
      R::Describe(b);
      return b;
    }();
    return table;
  }
  static constexpr bool kHasRefs = true;  // conservative: walking a record without refs costs little
  static void Read(R& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object");
    const auto& t = Table();
    // Only keys present in the data are visited, so a field left out keeps the value it had.
    for (auto it = j.begin(); it != j.end(); ++it) {
      LoadContext::Scope s(ctx, it.key());
      const typename RecordBuilder<R>::Entry* e = nullptr;
      // The search does not stop at a match, so of two entries with the same name the later one is
      // used.
      for (const auto& cand : t.entries)
        if (cand.name == it.key()) e = &cand;
      if (!e) {
        ctx.Error("unknown field");
        continue;
      }
      e->read(v, it.value(), ctx);
    }
  }
  static Json Write(const R& v) {
    Json out = Json::object();
    // Json keeps insertion order, so fields come out in the order Describe adds them.
    for (const auto& e : Table().entries) out[e.name] = e.write(v);
    return out;
  }
  static void Visit(R& v, RefVisitor& vis) {
    for (const auto& e : Table().entries)
      if (e.visit) e.visit(v, vis);
  }
};

}  // namespace zh
