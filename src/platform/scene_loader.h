// Builds a scene from its JSON file: objects, parts, component fields,
// prefabs and references, strictly checked. Any error stops the load.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zh {

class Engine;
class Scene;

// assets/scenes/<name>.json; null with errors when the scene cannot start.
std::unique_ptr<Scene> LoadSceneByName(Engine& engine, const std::string& name,
                                       std::vector<std::string>& errors);
// The same from text; fileLabel names the file in errors.
std::unique_ptr<Scene> LoadSceneFromText(Engine& engine, const std::string& name, const std::string& text,
                                         const std::string& fileLabel, std::vector<std::string>& errors);

// Every scene file shipped under the resource roots (names without .json).
std::vector<std::string> ShippedScenes(const Engine& engine);

}  // namespace zh
