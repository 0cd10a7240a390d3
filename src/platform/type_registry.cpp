/*
 * Finds component types by name or C++ type and their members by name or member pointer, and
 * makes, copies and stamps components with their TypeInfo. Member lookups start at the type itself
 * and climb its base chain, so a derived type's entry hides one of the same name in a base, and
 * they give null when the chain runs out. The registry owns the TypeInfo objects and indexes them
 * by raw pointer; Types() builds the one shared registry on first use.
 */
#include "platform/type_registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/builtin_types.h"

namespace zh {

const FieldInfo* TypeInfo::Field(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const std::function<void(Component&)>* TypeInfo::Method(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    auto it = t->methods.find(n);
    if (it != t->methods.end()) return &it->second;
  }
  return nullptr;
}

const std::function<Routine(Component&)>* TypeInfo::RoutineByName(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    auto it = t->routines.find(n);
    if (it != t->routines.end()) return &it->second;
  }
  return nullptr;
}

const StaticInfo* TypeInfo::Static(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    auto it = t->statics.find(n);
    if (it != t->statics.end()) return &it->second;
  }
  return nullptr;
}

const MethodFamily* TypeInfo::Family(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    auto it = t->families.find(n);
    if (it != t->families.end()) return &it->second;
  }
  return nullptr;
}

const std::string* TypeInfo::NameOf(const MemberKey& key) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const Member& m : t->members)
      if (key.Matches(*m.type, m.pointer.get())) return &m.name;
  return nullptr;
}

// With columns "enter" and "leave" and rows {"A", ""} and {"B", "C"}, asking for "leave" gives
// just "C"; an unknown column gives an empty list.
std::vector<std::string> MethodFamily::Column(const std::string& column) const {
  std::vector<std::string> out;
  for (size_t c = 0; c < columns.size(); ++c)
    if (columns[c] == column)
      for (const auto& row : rows)
        if (!row[c].empty()) out.push_back(row[c]);
  return out;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  // A field name declared again in a derived type appears twice here, while Field finds the
  // derived one.
  if (base) out = base->AllFields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  byName_[info->name] = info.get();
  // Pseudo types from Extra keep typeid(void); indexed by type, they would all overwrite one
  // entry.
  if (info->type != std::type_index(typeid(void))) byType_[info->type] = info.get();
  types_.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

std::unique_ptr<Component> TypeRegistry::Create(const TypeInfo& info) const {
  if (!info.create) return nullptr;
  auto c = info.create();
  c->type_ = &info;
  return c;
}

std::unique_ptr<Component> TypeRegistry::Clone(const Component& c) const {
  // typeid on a polymorphic reference gives the object's real class, so a component that was not
  // stamped can still find its type.
  const TypeInfo* info = c.type_ ? c.type_ : Find(typeid(c));
  if (!info || !info->clone) return nullptr;
  auto copy = info->clone(c);
  copy->type_ = info;
  return copy;
}

void TypeRegistry::Stamp(Component& c) const {
  if (!c.type_) c.type_ = Find(typeid(c));
}

void TypeRegistry::ResetStatics() const {
  for (const auto& t : types_)
    for (const auto& [name, st] : t->statics)
      if (st.reset) st.reset();
}

std::string TypeRegistry::ReadableName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle returns malloc'ed memory, so it is freed once the text is copied; free accepts
  // the null of a failed call.
  std::free(demangled);
  // The longer zh::test:: must go before zh::, or zh::test::Foo would end up as test::Foo.
  for (const char* ns : {"(anonymous namespace)::", "zh::test::", "zh::"})
    for (size_t at; (at = out.find(ns)) != std::string::npos;) out.erase(at, std::string(ns).size());
  return out;
}

TypeInfo& TypeRegistry::Extra(const std::string& name) {
  if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  TypeInfo& ref = *info;
  Add(std::move(info));
  return ref;
}

TypeRegistry& Types() {
  // The registry is not deleted, so destructors of other statics can still use it at exit.
  // RegisterBuiltinTypes must work on the reference it is given: calling Types() from inside it
  // would re-enter this initialization.
  static TypeRegistry* reg = [] {
    auto* r = new TypeRegistry();
    RegisterBuiltinTypes(*r);
    return r;
  }();
  return *reg;
}

}  // namespace zh
