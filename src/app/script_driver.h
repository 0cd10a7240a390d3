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
  // What Time.timeScale may be set to: a pause to a fast-forward.
  static constexpr double kMaxTimeScale = 100;

  // Every form of every command, "store set KEY N" and what it does.
  struct Usage {
    std::string form, what;
  };
  static std::vector<Usage> Commands();

 private:
  using Json = nlohmann::ordered_json;
  using Words = std::vector<std::string>;
  // What a name in a line stands for.
  struct Target {
    enum class Kind { OBJECT, COMPONENT, FIELD, STATIC, TRANSFORM, TIME } kind = Kind::OBJECT;
    SceneObject* object = nullptr;
    // The component that picked the object ("Class[field=value]"); its fields come first after a dot.
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
    int index = -1;
    const StaticInfo* staticInfo = nullptr;
    std::string prop;
    std::string label;
  };
  struct Command;
  static const std::vector<Command>& Table();

  // Commands; each returns the line's code.
  int Seed(const Words& w);
  int StoreSet(const Words& w);
  int StoreDel(const Words& w);
  int StoreClear(const Words& w);
  int Load(const Words& w);
  int RunFor(const Words& w);
  int TapOrPress(const Words& w);
  int Drag(const Words& w);
  int Release(const Words& w);
  int Swipe(const Words& w);
  int Tilt(const Words& w);
  int Type(const Words& w);
  int Back(const Words& w);
  int Focus(const Words& w);
  int Set(const Words& w);
  int ExpectStore(const Words& w);
  int ExpectAbsent(const Words& w);
  int ExpectActive(const Words& w);
  int ExpectText(const Words& w);
  int ExpectValue(const Words& w);
  int PrintStore(const Words& w);
  int PrintValue(const Words& w);
  int Shot(const Words& w);
  int Help(const Words& w);

  void Frames(int n);
  void RunSeconds(double s);
  SceneObject* ResolveObject(const std::string& name, std::string& error);
  bool ResolveTarget(const std::string& expr, Target& t, std::string& error);
  bool ReadTarget(const Target& t, Json& out, std::string& error);
  bool ReadName(const std::string& name, Json& out, std::string& error);
  bool WriteTarget(const Target& t, const std::vector<std::string>& words, std::string& error);
  Json ObjectJson(const SceneObject& o) const;
  Vec2 PointOf(SceneObject& o);
  int Bad(const std::string& what);
  int Fail(const std::string& what);

  Engine& engine_;
  std::ostream& out_;
  std::ostream& err_;
  bool failed_ = false;
  int lineNo_ = 0;
};

}  // namespace zh
