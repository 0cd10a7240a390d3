/*
 * Checks how component types describe themselves to a registry and what can then be reached by
 * name. Each sample type has a Describe that lists its statics, fields, methods, routines or table
 * rows, and Register runs it, so errors in a description come out at registration. The first tests
 * use registries of their own; the last group registers in the shared one and calls methods by
 * member pointer through a running scene. There a pointer is turned into its registered name,
 * which is what timed calls and routines are kept under.
 */
#include "platform/type_registry.h"

#include <string>
#include <vector>

#include "platform/probe.h"

namespace zh {

namespace test {
enum class Mood { CALM, ANGRY };
}  // namespace test

// A specialisation has to stand in the namespace of its template, so the test namespace is closed
// and opened again around it. The names follow the order of the enumerators.
template <>
struct EnumNames<test::Mood> {
  static constexpr std::array<const char*, 2> names{"CALM", "ANGRY"};
};

namespace test {
namespace {

// --- statics: the value at registration is the one a reset gives back ------------------------

class Keeper : public Component {
 public:
  // One static of each kind: integer, float, flag, enum and list. They are shared by the whole
  // process, so a changed value stays until something sets it back.
  static inline int count = 3;
  static inline float speed = 0.8f;
  static inline bool on = true;
  static inline Mood mood = Mood::CALM;
  static inline std::vector<float> levels{1.0f, 1.5f};
  static void Describe(TypeBuilder<Keeper>& t) {
    t.Static("count", &Keeper::count)
        .Static("speed", &Keeper::speed)
        .Static("on", &Keeper::on)
        .Static("mood", &Keeper::mood)
        .Static("levels", &Keeper::levels);
  }
};

// A static that already holds a game's value when it is registered keeps that one.
class LateKeeper : public Component {
 public:
  static inline int level = 0;
  static void Describe(TypeBuilder<LateKeeper>& t) { t.Static("level", &LateKeeper::level); }
};

TEST(TypeRegistryStatics, OneResetGivesEveryStaticBackTheValueItWasRegisteredWith) {
  TypeRegistry reg;
  reg.Register<Keeper>("Keeper");
  // This has to come before Register, which remembers the value it finds. The reset below
  // therefore gives 42 and not the 0 of the initialiser.
  LateKeeper::level = 42;
  reg.Register<LateKeeper>("LateKeeper");
  TypeInfo& pseudo = reg.Extra("Time");
  double clock = 5;
  // The three parts are a getter, a setter that accepts a value and ignores it, and an empty
  // reset, which ResetStatics has to pass over.
  pseudo.statics["time"] = {[&] { return Json(clock); }, [](const Json&, std::string&) { return true; }, {}};

  Keeper::count = 9;
  Keeper::speed = 0.3f;
  Keeper::on = false;
  Keeper::mood = Mood::ANGRY;
  Keeper::levels = {7.0f};
  LateKeeper::level = 1;
  std::string error;
  // Setting through the registry writes the live variable but not the remembered value: count
  // becomes 11 here, and the reset still gives 3.
  ASSERT_TRUE(reg.Find("Keeper")->Static("count")->set(Json(11), error)) << error;
  EXPECT_EQ(Keeper::count, 11);

  reg.ResetStatics();
  EXPECT_EQ(Keeper::count, 3);
  EXPECT_FLOAT_EQ(Keeper::speed, 0.8f);
  EXPECT_TRUE(Keeper::on);
  EXPECT_EQ(Keeper::mood, Mood::CALM);
  EXPECT_EQ(Keeper::levels, (std::vector<float>{1.0f, 1.5f}));
  EXPECT_EQ(LateKeeper::level, 42);
  EXPECT_EQ(clock, 5) << "a pseudo static with no reset is left alone";

  // A second reset finds the same values: the reset keeps its own copy, not the live variable.
  Keeper::levels.push_back(2);
  reg.ResetStatics();
  EXPECT_EQ(Keeper::levels, (std::vector<float>{1.0f, 1.5f}));
}

// --- the order and the uniqueness of registrations --------------------------------------------

class Base : public Component {
 public:
  int hp = 1;
  void Ping() { Note("base.Ping"); }
  static void Describe(TypeBuilder<Base>& t) { t.Field("hp", &Base::hp).Method("Ping", &Base::Ping); }
};

// Describes only its own members; hp and Ping are found through the link to Base.
class Derived : public Base {
 public:
  int armour = 2;
  void Pong() { Note("derived.Pong"); }
  static void Describe(TypeBuilder<Derived>& t) {
    t.Field("armour", &Derived::armour).Method("Pong", &Derived::Pong);
  }
};

// Gives two different methods one name, which registration must refuse.
class Twice : public Component {
 public:
  void A() {}
  void B() {}
  static void Describe(TypeBuilder<Twice>& t) { t.Method("Same", &Twice::A).Method("Same", &Twice::B); }
};

// Runs f on a fresh registry, so one case cannot affect the next, and returns the message of the
// logic_error it throws. An empty result means nothing was thrown, and the searches in the callers
// then fail. Exceptions of other kinds pass through.
std::string RegistrationError(const std::function<void(TypeRegistry&)>& f) {
  TypeRegistry reg;
  try {
    f(reg);
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

TEST(TypeRegistryOrder, ATypeBeforeItsBaseOrANameTakenTwiceStopsTheStartNamingThem) {
  const std::string early =
      RegistrationError([](TypeRegistry& reg) { reg.Register<Derived, Base>("Derived"); });
  EXPECT_NE(early.find("\"Derived\""), std::string::npos) << early;
  EXPECT_NE(early.find("Base"), std::string::npos) << early;
  EXPECT_NE(early.find("before its base"), std::string::npos) << early;

  // Base is registered first here, so the repeated name is the only thing left to object to.
  const std::string twice = RegistrationError([](TypeRegistry& reg) {
    reg.Register<Base>("Base");
    reg.Register<Derived, Base>("Base");
  });
  EXPECT_NE(twice.find("\"Base\" is registered twice"), std::string::npos) << twice;

  const std::string method = RegistrationError([](TypeRegistry& reg) { reg.Register<Twice>("Twice"); });
  EXPECT_NE(method.find("two methods \"Same\""), std::string::npos) << method;

  TypeRegistry reg;
  reg.Register<Base>("Base");
  reg.Register<Derived, Base>("Derived");
  const TypeInfo* d = reg.Find("Derived");
  ASSERT_NE(d, nullptr);
  // The link is the very TypeInfo that Find returns, not an equal one.
  EXPECT_EQ(d->base, reg.Find("Base"));
  EXPECT_TRUE(d->Field("hp") && d->Field("armour"));
  EXPECT_TRUE(d->Method("Ping") && d->Method("Pong"));
}

// --- method families: the rows of one table ----------------------------------------------------

class Stage : public Component {
 public:
  struct Act {
    // The three strings are method names and may be null or empty where the row has no such
    // method; the number tells the rows apart in the played list.
    const char* start;
    const char* end;
    const char* encore;
    int number;
  };
  std::vector<std::string> played;
  // Defined further down, because it needs the table, and the table needs this class to be
  // complete.
  static void Describe(TypeBuilder<Stage>& t);

 private:
  void Start(const Act& a) { played.push_back("start " + std::to_string(a.number)); }
  void End(const Act& a) { played.push_back("end " + std::to_string(a.number)); }
  void Encore(const Act& a) { played.push_back("encore " + std::to_string(a.number)); }
};

// Only the second row has an encore. The first says so with a null and the third with an empty
// string, and both must count as no method.
constexpr Stage::Act kActs[] = {
    {"OpenOne", "CloseOne", nullptr, 1},
    {"OpenTwo", "CloseTwo", "BowTwo", 2},
    {"OpenThree", "CloseThree", "", 3},
};

// Each column pairs a name in the row with the handler to run. Three rows give three starts, three
// ends and one encore, so seven methods; "OpenTwo", for instance, runs Start with the second row.
void Stage::Describe(TypeBuilder<Stage>& t) {
  t.Family("acts", kActs,
           {{"start", &Act::start, &Stage::Start},
            {"end", &Act::end, &Stage::End},
            {"encore", &Act::encore, &Stage::Encore}});
}

// One row with the same name in two columns is enough for a clash inside a single family.
constexpr Stage::Act kClash[] = {{"Same", "Same", nullptr, 1}};

class Clashing : public Component {
 public:
  void Play(const Stage::Act&) {}
  static void Describe(TypeBuilder<Clashing>& t) {
    t.Family("clash", kClash,
             {{"start", &Stage::Act::start, &Clashing::Play}, {"end", &Stage::Act::end, &Clashing::Play}});
  }
};

TEST(TypeRegistryFamilies, EveryRowIsAMethodPlayedWithItsOwnRow) {
  TypeRegistry reg;
  reg.Register<Stage>("Stage");
  const TypeInfo* t = reg.Find("Stage");
  const MethodFamily* acts = t->Family("acts");
  ASSERT_NE(acts, nullptr);
  EXPECT_EQ(acts->columns, (std::vector<std::string>{"start", "end", "encore"}));
  EXPECT_EQ(acts->Column("start"), (std::vector<std::string>{"OpenOne", "OpenTwo", "OpenThree"}));
  EXPECT_EQ(acts->Column("encore"), (std::vector<std::string>{"BowTwo"})) << "rows without one have none";
  // A row keeps its place for a missing name as an empty string, so it still lines up with the
  // columns, whereas Column leaves such names out.
  EXPECT_EQ(acts->rows.at(0), (std::vector<std::string>{"OpenOne", "CloseOne", ""}));
  EXPECT_EQ(t->Family("nothing"), nullptr);
  EXPECT_EQ(t->Method("BowOne"), nullptr);

  auto c = reg.Create(*t);
  // The cast holds because the component was created from the TypeInfo of Stage.
  auto& stage = static_cast<Stage&>(*c);
  // The order differs from the table's on purpose: the number each call records must come from its
  // own row, not from its position in the calls.
  for (const char* m : {"OpenTwo", "BowTwo", "CloseThree", "CloseOne"}) (*t->Method(m))(stage);
  EXPECT_EQ(stage.played, (std::vector<std::string>{"start 2", "encore 2", "end 3", "end 1"}));

  const std::string clash = RegistrationError([](TypeRegistry& r) { r.Register<Clashing>("Clashing"); });
  EXPECT_NE(clash.find("two methods \"Same\""), std::string::npos) << clash;
}

// --- methods and routines named by member pointer ----------------------------------------------

class Caller : public Base {
 public:
  // Counts the calls of Fire and the steps of Tick alike.
  int fired = 0;
  void Fire() { ++fired; }
  // Left out of Describe, so a pointer to it has no registered name.
  void Unlisted() {}
  // Counts once at the start and once after each half second, and ends only when it is stopped.
  Routine Tick() {
    for (;;) {
      ++fired;
      co_await Wait(0.5);
    }
  }
  static void Describe(TypeBuilder<Caller>& t) {
    t.Method("Fire", &Caller::Fire).RoutineMethod("Tick", &Caller::Tick);
  }
};

class MemberCallTest : public EngineTest {
 protected:
  MemberCallTest() {
    // The fixture is built anew for every test, but the shared registry lasts for the whole run
    // and refuses a name taken twice. The local static makes the registration happen once, with
    // the base before the derived type.
    static const bool registered = [] {
      Types().Register<Base>("TestBase");
      Types().Register<Caller, Base>("TestCaller");
      return true;
    }();
    (void)registered;
    caller = Build().CreateObject("Caller")->AddComponent<Caller>();
    Start();
  }
  Caller* caller = nullptr;
};

TEST_F(MemberCallTest, ATimedCallByPointerIsKeptUnderItsRegisteredName) {
  caller->Invoke(&Caller::Fire, 0.2);
  EXPECT_TRUE(caller->IsInvoking("Fire"));
  EXPECT_TRUE(caller->IsInvoking(&Caller::Fire));
  caller->CancelInvoke("Fire");
  EXPECT_FALSE(caller->IsInvoking(&Caller::Fire));

  caller->Invoke(&Caller::Fire, 0.2);
  caller->Invoke("Fire", 0.3);
  caller->CancelInvoke(&Caller::Fire);
  // Half a second, past both due times of 0.2 and 0.3 s, so a call that survived would have fired.
  Frames(30);
  EXPECT_EQ(caller->fired, 0) << "cancelling by pointer cancels the calls made by name too";

  // A method its base registered, named through the derived class.
  caller->Invoke(&Caller::Ping, 0.1);
  // Ping is declared in Base, so in C++ the type of &Caller::Ping is a pointer to a member of
  // Base; the lookup has to accept it for a Caller.
  EXPECT_TRUE(caller->IsInvoking("Ping"));
  Frames(10);
  EXPECT_EQ(TraceOf("base.Ping").size(), 1u);
  EXPECT_FALSE(Log::Contains("not registered"));
}

TEST_F(MemberCallTest, ARoutineByPointerStartsAndStopsUnderItsName) {
  ASSERT_TRUE(caller->StartRoutine(&Caller::Tick));
  EXPECT_EQ(caller->fired, 1) << "the first step runs inside the start";
  EXPECT_TRUE(caller->IsRoutineRunning("Tick"));
  EXPECT_TRUE(caller->IsRoutineRunning(&Caller::Tick));
  // Just over half a second: the first wait ends and the second does not, so the count goes from 1
  // to 2.
  Frames(31);
  EXPECT_EQ(caller->fired, 2);
  caller->StopRoutine(&Caller::Tick);
  EXPECT_FALSE(caller->IsRoutineRunning("Tick"));
}

TEST_F(MemberCallTest, AMethodThatIsNotRegisteredIsLoggedAndNothingRuns) {
  caller->Invoke(&Caller::Unlisted, 0);
  // Without a name there is nothing to store, so the call is turned down at once, before any frame
  // runs.
  EXPECT_EQ(engine.scene()->timedCalls().Size(), 0u);
  EXPECT_FALSE(caller->IsInvoking(&Caller::Unlisted));
  // The message can name only the type, as it was registered, because the pointer itself carries
  // no name.
  EXPECT_TRUE(Log::Contains("TestCaller: a method called by member pointer is not registered"));
}

}  // namespace
}  // namespace test
}  // namespace zh
