// What the engine knows of each component type: how to make and copy one, its
// fields (read from scene data, read and written by the script driver), its
// named methods and routines, and its process-wide static fields.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/field_traits.h"

namespace zh {

// Text fields that name something the scene must have (a clip, a picture, a Path by its
// pathName), checked at load time.
enum class NameKind { NONE, CLIP, SPRITE, PATH };

struct FieldInfo {
  std::string name;
  NameKind names = NameKind::NONE;
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
  std::function<void(Component&, RefVisitor&)> visit;  // null when the field holds no references
  // What the loaded scene must give the field once every reference is bound (a template with its
  // collider, one overlay per costume): the fault in words, or "" when it holds. Null: no test.
  std::function<std::string(const Component&, const Scene&)> check;
};

struct StaticInfo {
  std::function<Json()> get;
  std::function<bool(const Json&, std::string& error)> set;
  std::function<void()> reset;  // back to the value it had when it was registered; null for pseudo statics
};

// Methods that are the rows of one table (the hiding places, the drinking
// scenes): one name per row and column, "" where a row has none.
struct MethodFamily {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  // Every row's name in that column, the empty ones left out.
  std::vector<std::string> Column(const std::string& column) const;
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
  std::map<std::string, MethodFamily> families;

  // A method or routine registered from a member pointer, so C++ can name it by that pointer.
  struct Member {
    const std::type_info* type;
    std::shared_ptr<const void> pointer;
    std::string name;
  };
  std::vector<Member> members;

  const FieldInfo* Field(const std::string& n) const;
  const std::function<void(Component&)>* Method(const std::string& n) const;
  const std::function<Routine(Component&)>* RoutineByName(const std::string& n) const;
  const StaticInfo* Static(const std::string& n) const;
  const MethodFamily* Family(const std::string& n) const;
  // The registered name of a member method or routine, looked up through the bases too.
  const std::string* NameOf(const MemberKey& key) const;
  bool IsA(const TypeInfo& other) const;
  // Fields of the base types first, then this type's own.
  std::vector<const FieldInfo*> AllFields() const;
};

// One column of a method family: where a row keeps its method's name, and the
// member that plays that method for the row.
template <class C, class Row>
struct FamilyColumn {
  const char* label;
  const char* Row::*name;
  void (C::*play)(const Row&);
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

  // The field just added is tested once the scene is loaded and bound; test(component, scene)
  // returns what is wrong with it, or "" when nothing is. A fault fails the load, named by the
  // field's place in the scene file, like any other data error.
  template <class F>
  TypeBuilder& Check(F test) {
    info_.fields.back().check = [test](const Component& c, const Scene& s) -> std::string {
      return test(static_cast<const C&>(c), s);
    };
    return *this;
  }

  // A reference the component cannot work without: the load fails when the data leaves it unset.
  template <class T>
  TypeBuilder& Required(const char* name, T C::*member) {
    return Field(name, member).Check([member](const C& c, const Scene&) -> std::string {
      return c.*member ? "" : "is not set";
    });
  }

  // D is the class that declares the method (C or one of its bases), as the
  // type of &C::Method says.
  template <class D>
  TypeBuilder& Method(const char* name, void (D::*m)()) {
    static_assert(std::is_base_of_v<D, C>);
    Claim(name);
    info_.methods[name] = [m](Component& c) { (static_cast<C&>(c).*m)(); };
    Remember(m, name);
    return *this;
  }

  template <class D>
  TypeBuilder& RoutineMethod(const char* name, Routine (D::*m)()) {
    static_assert(std::is_base_of_v<D, C>);
    Claim(name);
    info_.routines[name] = [m](Component& c) { return (static_cast<C&>(c).*m)(); };
    Remember(m, name);
    return *this;
  }

  // Registers every row's methods, one per column, named as the row says and
  // played by the column's member with that row; the table must outlive the
  // process's types (a namespace-scope array). A null or empty name leaves
  // that row without the column's method.
  template <class Row, size_t N>
  TypeBuilder& Family(const char* family, const Row (&rows)[N],
                      std::initializer_list<FamilyColumn<C, Row>> columns) {
    // A family may come in parts (rows a base shares, then a type's own): the columns once.
    MethodFamily& f = info_.families[family];
    if (f.columns.empty())
      for (const auto& col : columns) f.columns.push_back(col.label);
    else if (f.columns.size() != columns.size())
      throw std::logic_error(info_.name + ": family \"" + family + "\" registered with other columns");
    for (const Row& row : rows) {
      std::vector<std::string> names;
      for (const auto& col : columns) {
        const char* n = row.*col.name;
        names.push_back(n ? n : "");
        if (!n || !*n) continue;
        Claim(n);
        info_.methods[n] = [play = col.play, r = &row](Component& c) { (static_cast<C&>(c).*play)(*r); };
      }
      f.rows.push_back(std::move(names));
    }
    return *this;
  }

  // Keeps the variable's current value as the one ResetStatics() restores: the
  // types are registered before anything runs (the app's start, the game
  // tests' environment), so that is the value the program starts with.
  template <class T>
  TypeBuilder& Static(const char* name, T* ptr) {
    info_.statics[name] = StaticInfo{[ptr] { return FieldTraits<T>::Write(*ptr); },
                                     [ptr](const Json& j, std::string& error) {
                                       LoadContext ctx;
                                       FieldTraits<T>::Read(*ptr, j, ctx);
                                       if (!ctx.errors.empty()) error = ctx.errors.front();
                                       return ctx.errors.empty();
                                     },
                                     [ptr, initial = *ptr] { *ptr = initial; }};
    return *this;
  }

 private:
  // One name calls one thing: a second method of the same name would hide the first.
  void Claim(const std::string& name) {
    if (info_.methods.count(name) || info_.routines.count(name))
      throw std::logic_error(info_.name + " has two methods \"" + name + "\"");
  }
  template <class P>
  void Remember(P m, const char* name) {
    info_.members.push_back({&typeid(P), std::make_shared<const P>(m), name});
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  // Registers C under name and has it describe itself: every registered type
  // declares static void Describe(TypeBuilder<C>&) beside its class. B is its
  // registered base (Component when it has none) and must be registered
  // first: a type before its base, or a name taken twice, throws
  // std::logic_error naming them, so the program does not start half-typed.
  template <class C, class B = Component>
  TypeBuilder<C> Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, C> && std::is_base_of_v<B, C>);
    if (Find(name)) throw std::logic_error("component type \"" + name + "\" is registered twice");
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_same_v<B, Component>) {
      base = Find(typeid(B));
      if (!base)
        throw std::logic_error("component type \"" + name + "\" is registered before its base " +
                               ReadableName(typeid(B)) + "; register the base first");
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(C);
    info->base = base;
    if constexpr (!std::is_abstract_v<C>) {
      info->create = [] { return std::unique_ptr<Component>(new C()); };
      info->clone = [](const Component& c) {
        return std::unique_ptr<Component>(new C(static_cast<const C&>(c)));
      };
    }
    TypeInfo& ref = *info;
    Add(std::move(info));
    TypeBuilder<C> builder(ref);
    C::Describe(builder);
    return builder;
  }

  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;
  // Makes a component of a registered type, with its type info set.
  std::unique_ptr<Component> Create(const TypeInfo& info) const;
  std::unique_ptr<Component> Clone(const Component& c) const;
  // Sets the type info of a component made directly in code.
  void Stamp(Component& c) const;

  // Every registered static back to the value it had when it was registered:
  // a test starts from a fresh process's state.
  void ResetStatics() const;

  // A pseudo type for statics that no component owns (Time.timeScale).
  TypeInfo& Extra(const std::string& name);

  // A C++ type's name without its namespace, for messages.
  static std::string ReadableName(const std::type_info& type);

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
