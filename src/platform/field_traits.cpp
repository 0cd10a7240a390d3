/*
 * Turns JSON values from scene data into typed fields, gathering errors in a list instead of
 * stopping at the first. Each reader checks the shape of its value and reports a mismatch through
 * LoadContext::Error, which adds the file and path. Except for MethodName, a rejected value leaves
 * the field as it was. Object references are not looked up here but queued in ctx.refs.
 */
#include "platform/field_traits.h"

#include <cctype>

#include "platform/type_registry.h"

namespace zh {

std::string LoadContext::JsonPath() const {
  std::string out;
  for (auto& p : pathParts) out += "/" + p;
  return out.empty() ? "/" : out;
}

void LoadContext::Error(const std::string& what) { errors.push_back(ErrorPrefix() + what); }

// For the path parts objects, 2, position, 0 the path reads /objects/2/position/0 and the field is
// "position".
std::string LoadContext::ErrorPrefix() const {
  std::string field = pathParts.empty() ? std::string("(root)") : pathParts.back();
  // The field is the last name in the path that is not a list index.
  for (auto it = pathParts.rbegin(); it != pathParts.rend(); ++it)
    if (!it->empty() && !std::isdigit(static_cast<unsigned char>((*it)[0]))) {
      field = *it;
      break;
    }
  return file + ": " + JsonPath() + ": field \"" + field + "\": ";
}

bool OwnerHasMethod(const TypeInfo& type, const std::string& name) {
  return type.Method(name) || type.RoutineByName(name);
}

// An empty reference gives empty text, but ReadRef accepts only null for none.
std::string RefToText(const ObjectRef& ref) { return ref ? "@" + ref->Path() : std::string(); }

void FieldTraits<MethodName>::Read(MethodName& v, const Json& j, LoadContext& ctx) {
  if (!j.is_string()) return ctx.Error("expected a method name");
  v.name = j.get<std::string>();
  // The name is already stored at this point, so an unknown one is reported but kept.
  if (!v.name.empty() && ctx.ownerType && !OwnerHasMethod(*ctx.ownerType, v.name))
    ctx.Error(ctx.ownerType->name + " has no method \"" + v.name + "\"");
}

namespace {

bool ReadNumbers(const Json& j, size_t minCount, size_t maxCount, double* out, LoadContext& ctx,
                 const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    ctx.Error(std::string("expected ") + what);
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.Error(std::string("expected ") + what);
      return false;
    }
    // out may be partly filled when a later entry fails, so callers pass a scratch array and copy
    // it only on success.
    out[i] = j[i].get<double>();
  }
  return true;
}

}  // namespace

void FieldTraits<Vec3>::Read(Vec3& v, const Json& j, LoadContext& ctx) {
  double n[3] = {0, 0, 0};
  if (ReadNumbers(j, 2, 3, n, ctx, "[x, y] or [x, y, z]")) v = {n[0], n[1], n[2]};
}

void FieldTraits<Vec2>::Read(Vec2& v, const Json& j, LoadContext& ctx) {
  double n[2] = {0, 0};
  if (ReadNumbers(j, 2, 2, n, ctx, "[x, y]")) v = {n[0], n[1]};
}

void FieldTraits<Color>::Read(Color& v, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0; };
    // Checked before hex runs, since std::stoi throws on text that is not a number. "#ff8000"
    // gives 1, 128/255 and 0, with alpha 1.
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
              s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) return ctx.Error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0};
    return;
  }
  double n[4] = {1, 1, 1, 1};
  if (ReadNumbers(j, 3, 4, n, ctx, "a colour [r, g, b] or [r, g, b, a]")) v = {n[0], n[1], n[2], n[3]};
}

void FieldTraits<ObjectRef>::ReadRef(ObjectRef& v, const Json& j, LoadContext& ctx,
                                     std::function<std::string(SceneObject&)> bind) {
  if (j.is_null()) {
    v.Reset();
    return;
  }
  if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@')
    return ctx.Error("expected a reference \"@Path/To/Object\" or null");
  // Holds the address of v, so the field must not move until the reference is resolved. The error
  // prefix is built now, while pathParts still points at this field.
  ctx.refs.push_back(
      PendingRef{&v, j.get<std::string>().substr(1), ctx.ErrorPrefix(), ctx.fileRoot, std::move(bind)});
}

}  // namespace zh
