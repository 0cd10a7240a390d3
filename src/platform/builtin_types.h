// Registers the engine's own parts (sprite, text, colliders, ...) as types
// that scene files and the script driver know by name.
#pragma once

namespace zh {
class TypeRegistry;
void RegisterBuiltinTypes(TypeRegistry& reg);
}  // namespace zh
