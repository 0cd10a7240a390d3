// Zhovrak, the enemy: walks the depth lines, reacts to hits, flees, hides, drinks and turns into the boxer.
#pragma once

#include <string>
#include <vector>

#include "enemy/line_walker.h"
#include "enemy/zhovrak_records.h"
#include "platform/component.h"
#include "platform/object_ref.h"
#include "platform/routine.h"

namespace zh {

class MainGame;
class Head;
class Sprite;
class AudioSource;
class ParticleSystem;

class Zhovrak : public Component, public LineWalker<Zhovrak> {
 public:
  static void Describe(TypeBuilder<Zhovrak>& t);

  static constexpr double kBodyZ = -1.8;

  static inline int currentLine = 0;
  static inline int punchCount = 0;
  static inline bool isAlive = false;
  static inline int currentRole = 0;
  static inline bool isLiani = false;
  static inline bool isFrozen = false;
  static inline bool isLightning = false;
  static inline bool isWeb = false;
  static inline bool isRocket = false;
  static inline bool isNapaln = false;

  // Lines, hiding places, bottles.
  std::vector<RunningLines> runningLines;
  std::vector<HideSpots> hideSpots;
  std::vector<HideSpotsForLines> hideSpotsForLines;
  std::vector<SetOfBottles> bottlesPlaces;

  Ref<MainGame> main;
  Ref<Head> head;

  // Per costume.
  std::vector<std::string> walk_anim;
  std::vector<std::string> heads;
  std::vector<std::string> run_anim;
  std::vector<std::string> hit_anim;
  std::vector<std::string> drink_anim;

  // Costume props, each optional.
  Ref<Sprite> duck;
  Ref<Sprite> boat2_far;
  Ref<Sprite> boat2_near;
  Ref<Sprite> boat3_far;
  Ref<Sprite> boat3_near;
  Ref<ParticleSystem> particles_water;

  Ref<AudioSource> walkSFX;
  std::string runAwaySFX;
  std::string beastAppearSound;

  std::vector<ObjectRef> ballons;
  Ref<Sprite> pixelForFight;
  ObjectRef blueZhov;

  // Read by the thrown items and the melee weapons.
  Ref<Sprite> label;
  std::vector<std::string> hitLabels;  // optional: the label's picture for 10 coins and for 20
  Ref<ParticleSystem> particles;
  Ref<ParticleSystem> particles_self;
  std::vector<std::string> voicesHits;
  std::vector<std::string> voicesMiss;

  // Hiding places.
  float timeToHide = 3;
  Ref<Sprite> cupboard;
  std::string cupboardOpenSFX;
  std::string cupboardCloseSFX;
  ObjectRef behindFurnace;
  ObjectRef behindTelega;
  ObjectRef behindPugalo;
  ObjectRef behindBarrel;

  // Drinking.
  std::string drinkSFX;
  ObjectRef smallcupboard;
  ObjectRef smallcupboard_open;
  std::string smcupboardOpenSFX;
  std::string smcupboardCloseSFX;
  ObjectRef chest;
  ObjectRef chest_open;
  std::string chestOpenSFX;
  std::string chestCloseSFX;

  // Super-weapon overlays.
  Ref<Sprite> body_liani;
  std::vector<Ref<Sprite>> heads_liani;
  Ref<Sprite> body_frozen;
  std::vector<Ref<Sprite>> heads_frozen;
  Ref<Sprite> body_lg;
  Ref<Sprite> body_bg_lg;
  std::vector<Ref<Sprite>> heads_lg;
  Ref<Sprite> body_web;  // the web over him while the web power holds him
  Ref<Sprite> napalm;    // the flames at his feet while the napalm burns
  ObjectRef rocket;
  ObjectRef clone_rocket;  // state: the rocket in flight
  Ref<ParticleSystem> particles_rocket;
  Ref<ParticleSystem> particles_rocket_renderer;

  // Scenery stuns.
  ObjectRef stunFieldTomatFl;
  Ref<Sprite> stunFieldTomatScr;
  ObjectRef stunFieldCrowFl;
  Ref<Sprite> stunFieldCrowScr;
  ObjectRef stunFieldCrowInit;
  ObjectRef stunLakeFishFl;
  Ref<Sprite> stunLakeFishScr;

  // State.
  Direction direction = Direction::RIGHT;
  bool toBottle = false;
  int currentBottle = 0;
  int currentHideSpot = 0;
  bool startFromBorder = false;

  void OnEnable() override;
  void OnDisable() override;

  // Walk, hits, flight; the voice, the balloons, the switch to the duel and StopRunning are the
  // walker's (line_walker.h).
  void StartRunning();
  Routine ZhovrakMove();
  void PauseRunning(const std::string& type);
  void RunRapidly();
  void SetIndex(int index);
  void SetNormalColor();
  void HideAllAnimations();
  void TamsaActivation(bool activate);

  // The bottles, doors and covers as the scene built them, taken once at scene start; a restart
  // puts them back, since switching him off drops the calls that would have.
  void RememberScenery();
  void RestoreScenery();

  // The hiding places and drinking scenes of the field and the lake (zhovrak_hiding.cpp,
  // zhovrak_drinking.cpp) join the house's in the walker's families; the stuns are a family of
  // their own (zhovrak_stuns.cpp): columns "start", "arrive".
  static constexpr const char* kStunFamily = "scenery stuns";
  struct SceneryStun;

  // Super-weapon reactions: stops him for the first power whose flag is set; its pose follows. The
  // poses are rows of one table too (zhovrak_super.cpp), called by name ("LianiAnimationStart").
  void StopForSuper();
  static constexpr const char* kPoseFamily = "super-weapon poses";  // columns "start", "flash", "end"
  static constexpr double kPoseDelay = 0.5;
  static constexpr double kAfterBlast = 1.5;  // the rocket's and the napalm's wait before he flees
  struct SuperPose;

  // Scenery stuns.
  void FieldStunTomat();
  void FieldStunCrow();
  void LakeStunFish();
  void ObjectsArrivedTomato();
  void ObjectsArrivedCrow();
  void ObjectsArrivedFish();

  // What the shared walk asks of him.
  void ApplyLineOrder(const RunningLines& line);
  static int LineCostume() { return currentRole; }
  const std::vector<HideSpots>* ChooseHideSpots();

 private:
  static void DescribeHidingPlaces(TypeBuilder<Zhovrak>& t);
  static void DescribeDrinkingScenes(TypeBuilder<Zhovrak>& t);
  static void DescribeSuperWeapons(TypeBuilder<Zhovrak>& t);
  static void DescribeStuns(TypeBuilder<Zhovrak>& t);
  void StartStun(const SceneryStun& stun);
  void ArriveStun(const SceneryStun& stun);
  void PutBack(const SceneryStun& stun);
  void EndStun();
  void SettleStuns();
  double CameraX() const;
  static constexpr int kCostumes = 3;
  // What the load checks say of a pose's pictures ("" when they are there).
  static std::string OverlayFault(const Ref<Sprite>& overlay);
  static std::string HeadOverlaysFault(const std::vector<Ref<Sprite>>& perCostume);
  static std::string RocketFault(const ObjectRef& rocket);
  // Stops him on the spot: the walk, a flight's run and restart, a hiding place he runs to.
  void HoldStill();
  // A liana, lightning or freezing pose is on: its own end sends him off.
  bool InHoldingPose() const;
  void PoseStart(const SuperPose& pose);
  void PoseFlash(const SuperPose& pose);
  void PoseEnd(const SuperPose& pose);
  void ShowOverlay(const Ref<Sprite>& overlay, bool on, int order);
  Ref<Sprite>* HeadOverlay(std::vector<Ref<Sprite>>& perCostume);
  void LaunchRocket();

  struct SceneryState {
    ObjectRef object;
    bool active;
  };
  std::vector<SceneryState> scenery_;
  std::string cupboardSprite_;
  bool sceneryTaken_ = false;

  int stunsFlying_ = 0;        // started, not yet arrived
  unsigned fadesStarted_ = 0;  // names the newest splat fade
  bool fading_ = false;        // the newest fade has not ended
};

}  // namespace zh
