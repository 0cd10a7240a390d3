// How the bot reads a running scene the way its players see it: components found by the name of
// their kind, and their fields by the names the scene files give them, so it plays any scene built
// from the game's parts without knowing their classes.
#pragma once

#include <string>
#include <vector>

#include "platform/field_traits.h"
#include "platform/object_ref.h"

namespace zh {

class Component;
class Scene;
class SceneObject;

namespace reading {

// Components of that kind (or a kind built on it) that are switched on, in the scene's order.
std::vector<Component*> Live(const Scene& scene, const std::string& kind);
// The first of them, or null.
Component* FirstLive(const Scene& scene, const std::string& kind);
// Every component of that kind, live or not.
std::vector<Component*> All(const Scene& scene, const std::string& kind);
// The component of that kind on the object, or null.
Component* On(const SceneObject& object, const std::string& kind);
bool Is(const Component& c, const std::string& kind);

// What a reference field (or a list of them) points at; empty when the field is not one.
ObjectRef Object(Component& c, const std::string& field);
std::vector<ObjectRef> Objects(Component& c, const std::string& field);
// A field's value as the scene file would write it; null when there is no such field.
Json Value(const Component& c, const std::string& field);
double Number(const Component& c, const std::string& field, double fallback = 0);
std::string Text(const Component& c, const std::string& field);
bool Flag(const Component& c, const std::string& field);

// Shown: active in the hierarchy and, when it has a picture, not faded out.
bool Shown(const SceneObject* o);
// The text its label shows, "" when it has none.
std::string LabelText(const SceneObject* o);

}  // namespace reading
}  // namespace zh
