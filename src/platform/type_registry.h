// What the engine knows of each component type: how to make and copy one, its
// fields (read from scene data, read and written by the script driver), its
// named methods and routines, and its process-wide static fields.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/field_traits.h"

namespace zh {

// Text fields that name a resource the scene must have, checked at load time.
enum class NameKind { NONE, CLIP, SPRITE };

struct FieldInfo {
  std::string name;
  NameKind names = NameKind::NONE;
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
  std::function<void(Component&, RefVisitor&)> visit;  // null when the field holds no references
};

struct StaticInfo {
  std::function<Json()> get;
  std::function<bool(const Json&, std::string& error)> set;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>> methods;
  std::map<std::string, std::function<Routine(Component&)>> routines;
  std::map<std::string, StaticInfo> statics;

  const FieldInfo* Field(const std::string& n) const;
  const std::function<void(Component&)>* Method(const std::string& n) const;
  const std::function<Routine(Component&)>* RoutineByName(const std::string& n) const;
  const StaticInfo* Static(const std::string& n) const;
  bool IsA(const TypeInfo& other) const;
  // Fields of the base types first, then this type's own.
  std::vector<const FieldInfo*> AllFields() const;
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class T>
  TypeBuilder& Field(const char* name, T C::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member, n = std::string(name)](Component& c, const Json& j, LoadContext& ctx) {
      FieldTraits<T>::Read(static_cast<C&>(c).*member, j, ctx);
    };
    f.write = [member](const Component& c) {
      return FieldTraits<T>::Write(static_cast<const C&>(c).*member);
    };
    if constexpr (FieldTraits<T>::kHasRefs) {
      f.visit = [member](Component& c, RefVisitor& v) {
        FieldTraits<T>::Visit(static_cast<C&>(c).*member, v);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // The field just added holds clip (or sprite) names, one or a list.
  TypeBuilder& Names(NameKind kind) {
    info_.fields.back().names = kind;
    return *this;
  }

  TypeBuilder& Method(const char* name, void (C::*m)()) {
    info_.methods[name] = [m](Component& c) { (static_cast<C&>(c).*m)(); };
    return *this;
  }

  TypeBuilder& RoutineMethod(const char* name, Routine (C::*m)()) {
    info_.routines[name] = [m](Component& c) { return (static_cast<C&>(c).*m)(); };
    return *this;
  }

  template <class T>
  TypeBuilder& Static(const char* name, T* ptr) {
    info_.statics[name] = StaticInfo{[ptr] { return FieldTraits<T>::Write(*ptr); },
                                     [ptr](const Json& j, std::string& error) {
                                       LoadContext ctx;
                                       FieldTraits<T>::Read(*ptr, j, ctx);
                                       if (!ctx.errors.empty()) error = ctx.errors.front();
                                       return ctx.errors.empty();
                                     }};
    return *this;
  }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  // C must be default-constructible and copyable; B is its registered base
  // (Component when it has none).
  template <class C, class B = Component>
  TypeBuilder<C> Register(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(C);
    if constexpr (!std::is_same_v<B, Component>) info->base = Find(typeid(B));
    if constexpr (!std::is_abstract_v<C>) {
      info->create = [] { return std::unique_ptr<Component>(new C()); };
      info->clone = [](const Component& c) {
        return std::unique_ptr<Component>(new C(static_cast<const C&>(c)));
      };
    }
    TypeInfo& ref = *info;
    Add(std::move(info));
    return TypeBuilder<C>(ref);
  }

  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;
  // Makes a component of a registered type, with its type info set.
  std::unique_ptr<Component> Create(const TypeInfo& info) const;
  std::unique_ptr<Component> Clone(const Component& c) const;
  // Sets the type info of a component made directly in code.
  void Stamp(Component& c) const;

  // A pseudo type for statics that no component owns (Time.timeScale).
  TypeInfo& Extra(const std::string& name);

 private:
  void Add(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace zh

namespace zh {

// Types are facts about the program, not game state, so one table serves
// every engine in the process.
TypeRegistry& Types();

template <class T>
std::string ComponentTypeName<T>::Get() {
  const TypeInfo* t = Types().Find(typeid(T));
  return t ? t->name : std::string("the wanted component");
}

}  // namespace zh
