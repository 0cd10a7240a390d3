// The script driver: replays a scenario line by line against a running
// engine (taps, drags, time, store edits, checks, prints, screenshots).
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math.h"

namespace zh {

class Engine;
class SceneObject;
class Component;
struct FieldInfo;
struct StaticInfo;

class ScriptDriver {
 public:
  ScriptDriver(Engine& engine, std::ostream& out, std::ostream& err);

  // 0 when every line ran and every expect held; 1 when an expect failed;
  // 2 on a bad line (unknown command, object, field or scene).
  int Run(std::istream& in, const std::string& label);
  // One line; returns the same codes (1 = failed expect, run goes on).
  int RunLine(const std::string& line, int lineNo);

  static constexpr double kFrame = 1.0 / 60.0;

 private:
  using Json = nlohmann::ordered_json;
  struct Target;

  void Frames(int n);
  void RunSeconds(double s);
  SceneObject* ResolveObject(const std::string& name, std::string& error);
  bool ResolveTarget(const std::string& expr, Target& t, std::string& error);
  bool ReadTarget(const Target& t, Json& out, std::string& error);
  bool WriteTarget(const Target& t, const std::vector<std::string>& words, std::string& error);
  Json ObjectJson(const SceneObject& o) const;
  Vec2 PointOf(SceneObject& o);
  int Bad(int lineNo, const std::string& what);
  int Fail(int lineNo, const std::string& what);

  Engine& engine_;
  std::ostream& out_;
  std::ostream& err_;
  bool failed_ = false;
};

}  // namespace zh
