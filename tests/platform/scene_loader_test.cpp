/*
 * Feeds scene text and prefab files to the loader and checks what gets built or which errors come
 * back. Each test has its own data folder and engine; Load passes the scene as text named
 * scenes/T.json, while prefabs and pictures are read from the folder. A failed load returns null
 * and fills the error list, where each error names the file, the JSON path and often the field. A
 * loaded scene stays asleep until the engine adopts it, so the shared trace also shows that
 * nothing started early. Tests that need whole scene files go through the engine's LoadScene or
 * RequestScene instead.
 */
#include "platform/scene_loader.h"

#include <filesystem>
#include <fstream>

#include "platform/probe.h"

namespace zh::test {
namespace {

namespace fs = std::filesystem;

// A data folder of its own: scenes and prefabs written by the test.
class LoaderTest : public ::testing::Test {
 protected:
  // The trace and the log are shared by all tests in the process, so they are emptied before each
  // one. The folder name carries the process id and the test's name, which keeps tests running
  // side by side out of each other's files.
  LoaderTest() {
    RegisterTestTypes();
    Trace().clear();
    Log::Clear();
    root_ = fs::temp_directory_path() / ("zh_loader_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "scenes" / "prefabs");
    // Includes itself as its own child, for the test that such a circle is reported and not
    // followed for ever.
    Write("scenes/prefabs/loop.json", R"({"object": {"name": "Loop", "children": [{"prefab": "loop"}]}})");
    // Both references are relative to the copy: "@./Label" is the child of this button and "@." is
    // the button itself. Two buttons in one scene must therefore end up with different targets.
    Write("scenes/prefabs/button.json", R"({"object": {"name": "Button",
        "components": {"TestProbe": {"tag": "button", "other": "@./Label", "list": ["@."]}},
        "children": [{"name": "Label"}]}})");
    // The prefab has no Placeholder child, so an entry that uses it has to set "other" itself or
    // the reference won't bind.
    Write("scenes/prefabs/panel.json", R"({"object": {"name": "Panel",
        "components": {"TestProbe": {"tag": "panel", "other": "@./Placeholder"}}}})");
    // The wrong type sits inside the prefab, so the error must name this file and not the scene
    // that includes it.
    Write("scenes/prefabs/bad.json",
          R"({"object": {"name": "Bad", "components": {"TestProbe": {"count": true}}}})");
    EngineConfig cfg;
    cfg.assetRoots = {root_.string()};
    engine_ = std::make_unique<Engine>(cfg);
  }
  // The engine goes first so that nothing is using the folder when it is removed. The error code
  // keeps a failed removal from throwing out of the destructor.
  ~LoaderTest() override {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be loaded at once. The folder must already exist.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  // Nothing named scenes/T.json is on disk. The name is what errors are expected to begin with
  // when the fault lies in the scene's own text.
  std::unique_ptr<Scene> Load(const std::string& text, std::vector<std::string>& errors) {
    return LoadSceneFromText(*engine_, "T", text, "scenes/T.json", errors);
  }

  fs::path root_;
  std::unique_ptr<Engine> engine_;
};

struct BadScene {
  const char* what;
  const char* json;
  std::vector<std::string> mustName;  // fragments of the first error
};

// Wraps a comma-separated list of entries as a whole scene, so that the first entry is /objects/0.
std::string Objects(const std::string& list) { return R"({"objects": [)" + list + "]}"; }

// Each case is placed between a plain object and a probe called B, which makes its path start with
// /objects/1. The name in brackets comes from the entry, or from the prefab when the entry has no
// name of its own.
TEST_F(LoaderTest, BadDataIsAnErrorNamingFileJsonPathAndFieldAndNothingStarts) {
  const std::string b = R"({"name": "B", "components": {"TestProbe": {}}})";
  const std::string ok = R"({"name": "Plain"})";
  // Several cases look close to valid. 1e300 is whole but fits no integer field, and 4294967296 is
  // 2 to the power 32, which would turn into 0 if cut to 32 bits. The ambiguous case takes the
  // name Plain a second time, so "@Plain" has two possible targets. "Label/../.." climbs from the
  // label past the prefab's root and so leaves the copy.
  const BadScene cases[] = {
      {"unknown type",
       R"({"name": "A", "components": {"Nope": {}}})",
       {"scenes/T.json", "/objects/1(A)/components/Nope", "field \"Nope\"", "unknown component type"}},
      {"unknown field",
       R"({"name": "A", "components": {"TestProbe": {"bogus": 1}}})",
       {"scenes/T.json", "/objects/1(A)/components/TestProbe/bogus", "field \"bogus\"", "no such field"}},
      {"text for a number",
       R"({"name": "A", "components": {"TestProbe": {"count": "three"}}})",
       {"/objects/1(A)/components/TestProbe/count", "field \"count\"", "whole number"}},
      {"fraction for a whole number",
       R"({"name": "A", "components": {"TestProbe": {"count": 1.5}}})",
       {"/objects/1(A)/components/TestProbe/count", "whole number"}},
      {"huge number for a whole number",
       R"({"name": "A", "components": {"TestProbe": {"count": 1e300}}})",
       {"/objects/1(A)/components/TestProbe/count", "whole number"}},
      {"number for a reference",
       R"({"name": "A", "components": {"TestProbe": {"other": 5}}})",
       {"/objects/1(A)/components/TestProbe/other", "field \"other\"", "reference"}},
      {"wrong list entry",
       R"({"name": "A", "components": {"TestProbe": {"list": ["@B", 3]}}})",
       {"/objects/1(A)/components/TestProbe/list/1", "field \"list\""}},
      {"dangling reference",
       R"({"name": "A", "components": {"TestProbe": {"other": "@Nowhere"}}})",
       {"scenes/T.json", "/objects/1(A)/components/TestProbe/other", "field \"other\"", "@Nowhere"}},
      {"dangling path",
       R"({"name": "A", "components": {"TestProbe": {"list": ["@B/Gone"]}}})",
       {"/objects/1(A)/components/TestProbe/list/0", "@B/Gone"}},
      {"component missing on the target",
       R"({"name": "A", "components": {"TestProbe": {"peer": "@Plain"}}})",
       {"/objects/1(A)/components/TestProbe/peer", "field \"peer\"", "Plain", "has no TestProbe"}},
      {"unknown method name",
       R"({"name": "A", "components": {"TestProbe": {"funcToStart": "Fly"}}})",
       {"/objects/1(A)/components/TestProbe/funcToStart", "field \"funcToStart\"", "no method \"Fly\""}},
      {"unknown method name in a record",
       R"({"name": "A", "components": {"TestProbe": {"places": [{"funcToStart": "A"}, {"funcToStart": "Hide"}]}}})",
       {"/objects/1(A)/components/TestProbe/places/1/funcToStart", "field \"funcToStart\"",
        "no method \"Hide\""}},
      {"ambiguous name",
       R"({"name": "Plain", "components": {"TestProbe": {"other": "@Plain"}}})",
       {"/objects/1(Plain)/components/TestProbe/other", "names 2 objects"}},
      {"object without a name", R"({"active": true})", {"/objects/1", "needs a \"name\""}},
      {"unknown object key",
       R"({"name": "A", "colour": 3})",
       {"/objects/1(A)/colour", "field \"colour\"", "unknown key"}},
      {"wrong active", R"({"name": "A", "active": "yes"})", {"/objects/1(A)/active", "true or false"}},
      {"short position", R"({"name": "A", "position": [1]})", {"/objects/1(A)/position", "[x, y]"}},
      {"prefab that includes itself",
       R"({"prefab": "loop"})",
       {"scenes/prefabs/loop.json", "/object/children/0(loop)/prefab", "includes itself"}},
      {"prefab by path",
       R"({"prefab": "../prefabs/loop"})",
       {"/objects/1(../prefabs/loop)/prefab", "without a folder"}},
      {"missing prefab", R"({"prefab": "nothing"})", {"/objects/1(nothing)/prefab", "no prefab \"nothing\""}},
      {"error inside a prefab",
       R"({"prefab": "bad"})",
       {"scenes/prefabs/bad.json", "/object/components/TestProbe/count", "field \"count\""}},
      {"constant out of range",
       R"({"name": "A", "components": {"TextLabel": {"align": 4294967296}}})",
       {"/objects/1(A)/components/TextLabel/align", "field \"align\""}},
      {"unknown constant",
       R"({"name": "A", "components": {"TextLabel": {"align": "middle"}}})",
       {"/objects/1(A)/components/TextLabel/align", "unknown constant \"middle\""}},
      {"bad colour",
       R"({"name": "A", "components": {"Sprite": {"color": "#12345"}}})",
       {"/objects/1(A)/components/Sprite/color", "colour"}},
      {"missing picture",
       R"({"name": "A", "components": {"Sprite": {"sprite": "no_such_picture"}}})",
       {"/objects/1(A)/components/Sprite/sprite", "field \"sprite\"", "no picture \"no_such_picture\""}},
      {"override of an object the prefab lacks",
       R"({"prefab": "button", "name": "A", "overrides": {"Icon": {"active": false}}})",
       {"/objects/1(A)/overrides/Icon", "the prefab has no object at \"Icon\""}},
      {"override outside the prefab",
       R"({"prefab": "button", "name": "A", "overrides": {"Label/../..": {"active": false}}})",
       {"/objects/1(A)/overrides/Label/../..", "inside the prefab"}},
      {"overrides on a plain object",
       R"({"name": "A", "overrides": {"X": {}}})",
       {"/objects/1(A)/overrides", "only an entry that includes a prefab"}},
      {"a path name that names no path",
       R"({"name": "A", "components": {"TestProbe": {"pathName": "flight"}}})",
       {"/objects/1(A)/components/TestProbe/pathName", "field \"pathName\"", "no path \"flight\""}},
      {"a template without what its type asks of it",
       R"({"name": "A", "components": {"TestProbe": {"template": "@Plain"}}})",
       {"/objects/1(A)/components/TestProbe/template", "field \"template\"", "\"Plain\" has no Sprite"}},
      {"a prefab inside an override",
       R"({"prefab": "button", "name": "A", "overrides": {"Label": {"prefab": "panel"}}})",
       {"/objects/1(A)/overrides/Label/prefab", "under \"children\""}},
      {"missing clip",
       R"({"name": "A", "components": {"SpriteAnimator": {"clip": "dance"}}})",
       {"/objects/1(A)/components/SpriteAnimator/clip", "field \"clip\"", "no clip \"dance\""}},
  };
  for (const auto& c : cases) {
    // A new list for each case, since only the first error is compared and one left from an
    // earlier case would stand in front.
    std::vector<std::string> errors;
    // A good object first and a probe that other cases point at.
    auto scene = Load(Objects(ok + ", " + c.json + ", " + b), errors);
    EXPECT_EQ(scene, nullptr) << c.what;
    ASSERT_FALSE(errors.empty()) << c.what;
    // Fragments are compared rather than whole messages, so wording around them may change, but
    // file, path, field and cause must all be in the same first error.
    for (const auto& frag : c.mustName)
      EXPECT_NE(errors.front().find(frag), std::string::npos)
          << c.what << ": \"" << frag << "\" not in\n  " << errors.front();
  }
  EXPECT_TRUE(Trace().empty());  // no scene started, so no OnEnable ran
}

TEST_F(LoaderTest, MalformedFilesAreErrorsToo) {
  // These range from text that breaks off, through an empty file and a root of the wrong type, to
  // valid JSON of the wrong shape. The last one holds a number too large for a double in a
  // comment, which has to be refused even though no object uses it.
  for (const char* text :
       {"{\"objects\": [", "", "[1, 2]", "{\"objects\": 5}", "{\"things\": []}",
        "{\"clips\": {\"c\": {\"frames\": []}}}", "{\"objects\": [{\"name\": \"A\", \"children\": 3}]}",
        "{\"objects\": [], \"comment\": 1e400}"}) {
    std::vector<std::string> errors;
    EXPECT_EQ(Load(text, errors), nullptr) << text;
    ASSERT_FALSE(errors.empty()) << text;
    // Searching backwards from position 0 can match only at the start, so this asks that the error
    // begins with the file name.
    EXPECT_EQ(errors.front().rfind("scenes/T.json", 0), 0u) << errors.front();
  }
}

TEST_F(LoaderTest, DeepNestingIsAnErrorNotAStackOverflow) {
  std::string deep;
  // Every level opens an object and a list, so 3000 levels nest more than 6000 brackets deep. A
  // loader that calls itself for each level without a limit could run out of stack here.
  for (int i = 0; i < 3000; ++i) deep += R"({"name": "n", "children": [)";
  deep += R"({"name": "leaf"})";
  for (int i = 0; i < 3000; ++i) deep += "]}";
  std::vector<std::string> errors;
  EXPECT_EQ(Load(Objects(deep), errors), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("nest deeper"), std::string::npos) << errors.front();
}

TEST_F(LoaderTest, AFailedLoadKeepsTheRunningScene) {
  Write("scenes/Good.json", Objects(R"({"name": "G", "components": {"TestProbe": {"tag": "g"}}})"));
  Write("scenes/Broken.json",
        Objects(R"({"name": "X", "components": {"TestProbe": {"tag": "x", "bogus": 1}}})"));
  ASSERT_TRUE(engine_->LoadScene("Good"));
  // The pointer is kept to show later that the very same scene is still running, not a reloaded
  // one.
  Scene* good = engine_->scene();
  std::vector<std::string> errors;
  // The new scene has to be complete before the old one is let go. The extra field "bogus" stops
  // it, so Good stays.
  EXPECT_FALSE(engine_->LoadScene("Broken", &errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("scenes/Broken.json"), std::string::npos);
  EXPECT_EQ(engine_->scene(), good);
  EXPECT_FALSE(engine_->LoadScene("NoSuchScene", &errors));
  // The path would lead back to the existing Good.json, yet it is refused, because a scene is
  // asked for by name and not by folder.
  EXPECT_FALSE(engine_->LoadScene("../scenes/Good", &errors));
  EXPECT_EQ(engine_->scene(), good);
  // The broken scene's probe has the tag x, so an entry here would mean that part of it had been
  // started.
  EXPECT_TRUE(TraceOf("x.").empty());
}

TEST_F(LoaderTest, GameplayAskingForAnUnshippedSceneGoesToTheFallback) {
  Write("scenes/Start.json", Objects(R"({"name": "S"})"));
  Write("scenes/Broken.json", Objects(R"({"name": "X", "bogus": 1})"));
  // The fixture's engine has no fallback scene, so this test builds a second one on the same
  // folder.
  EngineConfig cfg;
  cfg.assetRoots = {root_.string()};
  cfg.fallbackScene = "Start";
  Engine engine(cfg);
  ASSERT_TRUE(engine.LoadScene("Start"));
  engine.RequestScene("NotYetShipped");
  // RequestScene notes the wish and the change is made in Frame, so the result can't be read
  // before this call.
  engine.Frame();
  ASSERT_NE(engine.scene(), nullptr);
  EXPECT_EQ(engine.scene()->name(), "Start");
  Scene* start = engine.scene();
  // A shipped scene that is broken is a data error to fix, not a reason to jump elsewhere.
  engine.RequestScene("Broken");
  engine.Frame();
  // The request is dropped and the scene that was running stays. Going to the fallback here would
  // hide the error in the data.
  EXPECT_EQ(engine.scene(), start);
}

TEST_F(LoaderTest, PrefabsReferencesAndOverrides) {
  std::vector<std::string> errors;
  // Buttons are used twice and the panel once, and the references between them cross from one copy
  // into another. User refers back to entries before it, by object, by component and from inside a
  // record.
  auto scene = Load(Objects(R"(
    {"prefab": "button", "name": "Play", "position": [1, 2]},
    {"prefab": "button", "name": "Quit",
     "components": {"TestProbe": {"tag": "quit", "list": ["@Play", "@Quit/Label", null]}}},
    {"prefab": "panel", "components": {"TestProbe": {"other": "@Play/Label"}}},
    {"name": "User", "active": false,
     "components": {"TestProbe": {"tag": "user", "peer": "@Quit", "other": "@Panel", "funcToStart": "Steps",
                                  "places": [{"funcToStart": "A", "where": "@Quit/Label"}]}}}
  )"),
                    errors);
  for (auto& e : errors) ADD_FAILURE() << e;
  ASSERT_NE(scene, nullptr);
  SceneObject* play = scene->Find("Play");
  SceneObject* quit = scene->Find("Quit");
  ASSERT_TRUE(play && quit && scene->Find("Panel"));
  // Two numbers are enough for a position; z is then 0.
  EXPECT_EQ(play->localPosition, (Vec3{1, 2, 0}));
  auto* pp = play->GetComponent<Probe>();
  auto* qp = quit->GetComponent<Probe>();
  // Play sets no fields, so its probe keeps all that the prefab wrote, whereas Quit replaces the
  // tag and the list.
  EXPECT_EQ(pp->tag, "button");
  EXPECT_EQ(pp->other.get(), play->Child("Label"));  // "@./" is relative to each copy
  ASSERT_EQ(pp->list.size(), 1u);
  EXPECT_EQ(pp->list[0].get(), play);
  EXPECT_EQ(qp->tag, "quit");
  ASSERT_EQ(qp->list.size(), 3u);  // the override replaced the prefab's list
  EXPECT_EQ(qp->list[0].get(), play);
  EXPECT_EQ(qp->list[1].get(), quit->Child("Label"));
  // A null in a list keeps its place as an empty reference, so the list still has three entries.
  EXPECT_FALSE(qp->list[2]);
  // The scene's value takes the place of "@./Placeholder" before references are bound. The
  // prefab's own target is never looked for, and no error comes of it.
  EXPECT_EQ(scene->Find("Panel")->GetComponent<Probe>()->other.get(), play->Child("Label"));
  auto* user = scene->Find("User")->GetComponent<Probe>();
  // The text names an object, but the field holds a component, so the loader binds it to the probe
  // on Quit.
  EXPECT_EQ(user->peer.get(), qp);
  EXPECT_EQ(user->funcToStart.name, "Steps");
  ASSERT_EQ(user->places.size(), 1u);
  EXPECT_EQ(user->places[0].where.get(), quit->Child("Label"));

  // Adopting the scene is what wakes it. OnEnable runs in the order of the file, and User is left
  // out because it is inactive.
  engine_->AdoptScene(std::move(scene));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"button.OnEnable", "quit.OnEnable", "panel.OnEnable"}));
}

// A type's own test of a field runs on the bound scene and names the file that wrote the field: the
// prefab when the including scene left it alone, the scene when it set the field itself.
TEST_F(LoaderTest, FieldChecksRunOnTheBoundSceneAndNameWhereTheFieldWasWritten) {
  // As written, the template points at Bare, which has no Sprite, while the path name "arc" is
  // matched by the Path on the child. Used unchanged, the prefab therefore gives exactly one
  // error.
  Write("scenes/prefabs/spawner.json", R"({"object": {"name": "Spawner",
      "components": {"TestProbe": {"template": "@./Bare", "pathName": "arc"}},
      "children": [{"name": "Bare"}, {"name": "Drawn", "components": {"Sprite": {}}},
                   {"name": "Arc", "components": {"Path": {"pathName": "arc"}}}]}})");
  struct Case {
    const char* what;
    const char* entry;
    std::vector<std::string> mustName;  // empty: the scene loads
  };
  // The same check is made to fail or pass by changing who wrote the field. In the last case the
  // null template passes, which leaves the path name as the one thing to report.
  const Case cases[] = {
      {"left as the prefab wrote it",
       R"({"prefab": "spawner"})",
       {"scenes/prefabs/spawner.json", "/object/components/TestProbe/template",
        "\"Spawner/Bare\" has no Sprite"}},
      {"set by the including scene",
       R"({"prefab": "spawner", "components": {"TestProbe": {"template": "@Elsewhere"}}})",
       {"scenes/T.json", "/objects/0(spawner)/components/TestProbe/template", "\"Elsewhere\" has no Sprite"}},
      {"mended by the including scene",
       R"({"prefab": "spawner", "components": {"TestProbe": {"template": "@./Drawn"}}})",
       {}},
      {"a path renamed away from the prefab's",
       R"({"prefab": "spawner", "components": {"TestProbe": {"template": null, "pathName": "loop"}}})",
       {"scenes/T.json", "/components/TestProbe/pathName", "no path \"loop\""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    // The entry comes first this time, so its path is /objects/0. Elsewhere follows as a target
    // that has no Sprite.
    auto scene = Load(Objects(std::string(c.entry) + R"(, {"name": "Elsewhere"})"), errors);
    if (c.mustName.empty()) {
      for (auto& e : errors) ADD_FAILURE() << c.what << ": " << e;
      EXPECT_NE(scene, nullptr) << c.what;
      continue;
    }
    EXPECT_EQ(scene, nullptr) << c.what;
    // Exactly one error, so a field set by the scene must not be reported for the prefab's old
    // value as well.
    ASSERT_EQ(errors.size(), 1u) << c.what;
    for (const auto& frag : c.mustName)
      EXPECT_NE(errors.front().find(frag), std::string::npos)
          << c.what << ": \"" << frag << "\" not in\n  " << errors.front();
  }
  // A reference that does not bind is one error, not a second one from the test of what it holds.
  std::vector<std::string> errors;
  // "@Gone" names no object. With nothing bound there is no target to ask for a Sprite, so that
  // check must stay silent.
  EXPECT_EQ(
      Load(Objects(R"({"prefab": "spawner", "components": {"TestProbe": {"template": "@Gone"}}})"), errors),
      nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("@Gone"), std::string::npos) << errors.front();
}

TEST_F(LoaderTest, OneLoadReportsEveryErrorOfTheFileAndNamesTheObjects) {
  // Faults of every kind the loader checks, in one file: each must show in the first attempt.
  Write("scenes/prefabs/broken.json", "{\"object\": {\"name\": \"Broken\",,}}");
  std::vector<std::string> errors;
  fs::create_directories(root_ / "art");
  // The clip needs a frame that exists, or it would add an error of its own to the one about its
  // fps.
  Write("art/a.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'/>");
  auto scene = Load(R"({"clips": {"walk": {"frames": ["a"], "fps": 0}},
    "objects": [
      {"name": "Room", "children": [
        {"name": "Lamp", "components": {"Sprite": {"sprite": "no_lamp"}}},
        {"name": "Shelf", "components": {"TestProbe": {"count": "many", "other": "@Nowhere"}}}]},
      {"prefab": "broken"},
      {"name": "Zhovrak", "components": {"TestProbe": {"value": "slow"}, "Gizmo": {}}}
    ]})",
                    errors);
  EXPECT_EQ(scene, nullptr);
  // The list isn't in any required order. Column 30 in the prefab's message is the second of the
  // two commas after "Broken", where the JSON breaks. That prefab can't be read at all, yet the
  // object after it is still checked.
  const std::vector<std::string> wanted = {
      "/clips/walk/fps: field \"fps\": a clip's fps is above 0 and at most 240",
      "/objects/0(Room)/children/1(Shelf)/components/TestProbe/count: field \"count\": expected a whole "
      "number",
      "/objects/1(broken)/prefab: field \"prefab\": prefab scenes/prefabs/broken.json: not valid JSON: line "
      "1, "
      "column 30",
      "/objects/2(Zhovrak)/components/TestProbe/value: field \"value\": expected a number",
      "/objects/2(Zhovrak)/components/Gizmo: field \"Gizmo\": unknown component type",
      "/objects/0(Room)/children/1(Shelf)/components/TestProbe/other: field \"other\": no object at "
      "\"@Nowhere\"",
      "/objects/0(Room)/children/0(Lamp)/components/Sprite/sprite: field \"sprite\": no picture \"no_lamp\"",
  };
  std::string all;
  for (auto& e : errors) all += "\n  " + e;
  for (const auto& w : wanted) {
    bool found = false;
    // Each error must begin with the scene's name, including the one about the prefab, because the
    // entry that includes it is where the fault shows.
    for (auto& e : errors) found |= e.rfind("scenes/T.json: ", 0) == 0 && e.find(w) != std::string::npos;
    EXPECT_TRUE(found) << w << "\nnot among:" << all;
  }
  // All the wanted errors were found above, so an equal count means that nothing was reported
  // twice and no follow-on error was added.
  EXPECT_EQ(errors.size(), wanted.size()) << all;
}

TEST_F(LoaderTest, ClipFpsMustBeAboveZeroAndAtMost240) {
  // The fps is kept as text and pasted into the JSON. 1e308 still fits a double, so it must be
  // refused by the range and not by the parser. 240 itself is allowed, and so is a fraction such
  // as 0.5.
  const std::pair<const char*, bool> cases[] = {{"1e308", false}, {"241", false}, {"0", false},
                                                {"-1", false},    {"240", true},  {"0.5", true}};
  // The frame's picture must exist, so that the fps alone decides whether the scene loads.
  fs::create_directories(root_ / "art");
  Write("art/f.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'/>");
  for (const auto& [fps, loads] : cases) {
    std::vector<std::string> errors;
    // The text has clips and no objects at all, and with a valid fps that is enough for a scene.
    auto scene = Load(std::string(R"({"clips": {"c": {"frames": ["f"], "fps": )") + fps + "}}}", errors);
    EXPECT_EQ(scene != nullptr, loads) << fps << (errors.empty() ? "" : ": " + errors.front());
    if (!loads && !errors.empty()) {
      EXPECT_NE(errors.front().find("/clips/c/fps"), std::string::npos) << errors.front();
    }
  }
}

TEST_F(LoaderTest, DeepJsonIsRefusedBeforeAnythingRecurses) {
  // Writes all the opening parts and then all the closing ones: two levels of "[" and "]" give
  // "[[]]".
  auto nest = [](int levels, const std::string& open, const std::string& close) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += open;
    for (int i = 0; i < levels; ++i) s += close;
    return s;
  };
  // The depth is put in three places: a comment that builds nothing, the value of a component's
  // field, and a chain of objects. The limit must hold for each, whether or not the loader would
  // ever look at the value.
  const std::string deepComment = R"({"comment": )" + nest(100000, "[", "]") + R"(, "objects": []})";
  const std::string deepPicture =
      Objects(R"({"name": "A", "components": {"Sprite": {"sprite": )" + nest(50000, "[", "]") + "}}}");
  // The innermost "a" has no value, so this text isn't valid JSON either. Getting the nesting
  // error shows that depth is checked before the parser gets that far.
  const std::string deepObjects = R"({"comment": )" + nest(100000, "{\"a\": ", "}") + "}";
  for (const std::string* text : {&deepComment, &deepPicture, &deepObjects}) {
    std::vector<std::string> errors;
    EXPECT_EQ(Load(*text, errors), nullptr);
    // A single error: once the depth is refused, nothing more of the file is read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().rfind("scenes/T.json: line 1, column ", 0), 0u) << errors.front();
    EXPECT_NE(errors.front().find("nest deeper than"), std::string::npos) << errors.front();
  }

  // Brackets in text are only text, however many.
  std::vector<std::string> errors;
  // After the brackets comes an escaped quote and a brace. If the depth check took that quote for
  // the end of the string, it would count wrongly from there on.
  auto scene =
      Load(R"({"comment": ")" + std::string(100000, '[') + R"(\"{", "objects": [{"name": "A"}]})", errors);
  EXPECT_NE(scene, nullptr) << (errors.empty() ? "" : errors.front());

  // A prefab is bounded the same way, and named.
  Write("scenes/prefabs/deep.json",
        R"({"object": {"name": "D", "comment": )" + nest(100000, "[", "]") + "}}");
  errors.clear();
  // The scene text itself is shallow. The depth is met when the prefab is read, so the prefab's
  // file must be named with the line and column.
  EXPECT_EQ(Load(Objects(R"({"prefab": "deep"})"), errors), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("scenes/prefabs/deep.json: line 1, column"), std::string::npos)
      << errors.front();
}

TEST_F(LoaderTest, OverridesEditObjectsInsideAnIncludedPrefab) {
  std::vector<std::string> errors;
  // The key "Label" is a path from the prefab's root. The override moves and disables that child,
  // gives it a probe it didn't have and adds a child under it. Its "@Play" is looked up in the
  // whole scene, not inside the label.
  auto scene = Load(Objects(R"(
    {"prefab": "button", "name": "Play",
     "overrides": {"Label": {"position": [0, -1], "active": false,
                             "components": {"TestProbe": {"tag": "label", "other": "@Play"}},
                             "children": [{"name": "Icon"}]}}},
    {"prefab": "button", "name": "Quit"}
  )"),
                    errors);
  for (auto& e : errors) ADD_FAILURE() << e;
  ASSERT_NE(scene, nullptr);
  SceneObject* play = scene->Find("Play");
  SceneObject* label = scene->Find("Play/Label");
  ASSERT_TRUE(play && label);
  EXPECT_EQ(label->localPosition, (Vec3{0, -1, 0}));
  EXPECT_FALSE(label->activeSelf());
  ASSERT_NE(label->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(label->GetComponent<Probe>()->tag, "label");
  // A reference written in an override can point at the copy that holds it, here from the label
  // back up to Play.
  EXPECT_EQ(label->GetComponent<Probe>()->other.get(), play);
  EXPECT_NE(scene->Find("Play/Label/Icon"), nullptr);
  // The prefab's own references still point into each copy, and the other copy is untouched.
  EXPECT_EQ(play->GetComponent<Probe>()->other.get(), label);
  SceneObject* quitLabel = scene->Find("Quit/Label");
  // Quit comes from the same prefab and is built after Play. If the override had changed the
  // prefab itself instead of one copy, the change would show here.
  ASSERT_NE(quitLabel, nullptr);
  EXPECT_TRUE(quitLabel->activeSelf());
  // The probe and the Icon child were added to Play's label, so this label must have neither.
  EXPECT_EQ(quitLabel->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(quitLabel->children().empty());
}

}  // namespace
}  // namespace zh::test
