// Zhovrak, the enemy: walks the depth lines, reacts to hits, flees, hides, drinks and turns into the boxer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/field_traits.h"
#include "platform/math.h"
#include "platform/object_ref.h"
#include "platform/routine.h"

namespace zh {

class MainGame;
class Head;
class Sprite;
class AudioSource;
class ParticleSystem;
class SpriteAnimator;
class MeshCollider;

enum class Direction { RIGHT, LEFT };

template <>
struct EnumNames<Direction> {
  static constexpr std::array<const char*, 2> names{"RIGHT", "LEFT"};
};

// One depth line: its two ends, the size and speed of the enemy on it and his sorting order there.
struct RunningLines {
  Vec2 rightBorder;
  Vec2 leftBorder;
  float scale = 1;
  float speed = 0.1f;  // units per 0.1 s step
  int index = 0;
  static void Describe(RecordBuilder<RunningLines>& b) {
    b.Field("rightBorder", &RunningLines::rightBorder)
        .Field("leftBorder", &RunningLines::leftBorder)
        .Field("scale", &RunningLines::scale)
        .Field("speed", &RunningLines::speed)
        .Field("index", &RunningLines::index);
  }
};

struct HideSpots {
  Vec2 position;
  MethodName funcToStart;
  static void Describe(RecordBuilder<HideSpots>& b) {
    b.Field("position", &HideSpots::position).Field("funcToStart", &HideSpots::funcToStart);
  }
};

struct HideSpotsForLines {
  std::vector<HideSpots> spots;
  static void Describe(RecordBuilder<HideSpotsForLines>& b) { b.Field("spots", &HideSpotsForLines::spots); }
};

struct PlacesForBottles {
  ObjectRef bottle;
  MethodName funcToStart;
  int value = 0;
  std::vector<int> values;  // per costume
  Vec2 pos;
  static void Describe(RecordBuilder<PlacesForBottles>& b) {
    b.Field("bottle", &PlacesForBottles::bottle)
        .Field("funcToStart", &PlacesForBottles::funcToStart)
        .Field("value", &PlacesForBottles::value)
        .Field("values", &PlacesForBottles::values)
        .Field("pos", &PlacesForBottles::pos);
  }
};

struct SetOfBottles {
  std::vector<PlacesForBottles> bottlesPlaces;
  static void Describe(RecordBuilder<SetOfBottles>& b) {
    b.Field("bottlesPlaces", &SetOfBottles::bottlesPlaces);
  }
};

class Zhovrak : public Component {
 public:
  static void Describe(TypeBuilder<Zhovrak>& t);

  static constexpr float kMaxAlco = 500;
  static constexpr double kStep = 0.1;  // the walk's tick, game seconds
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

  // Walk, hits, flight.
  void StartRunning();
  Routine ZhovrakMove();
  void PauseRunning(const std::string& type);
  void RunRapidly();
  void StopRunning();
  void SetIndex(int index);
  void PlayVoice(const std::string& path);
  void ShowBallon();
  void SetNormalColor();
  void HideAllAnimations();
  void GoToFight();
  void BeginFight();
  void OffPixel();
  void TamsaActivation(bool activate);

  // The bottles, doors and covers as the scene built them, taken once at scene start; a restart
  // puts them back, since switching him off drops the calls that would have.
  void RememberScenery();
  void RestoreScenery();

  // The hiding places and the drinking scenes are rows of tables (zhovrak_hiding.cpp,
  // zhovrak_drinking.cpp); their methods are registered from those rows and called by name
  // (CallMethod("HideHanger")). The registry lists them as these families.
  static constexpr const char* kHidingFamily = "hiding places";      // columns "hide", "appear"
  static constexpr const char* kDrinkingFamily = "drinking scenes";  // columns "drink", "restore"
  struct HidingPlace;
  struct DrinkingScene;

  // Super-weapon reactions.
  void StopForSuper();
  void LianiAnimationStart();
  void LianiAnimationEnd();
  void LightningAnimationStart();
  void LightningAnim();
  void LightningAnimationEnd();
  void FrozenAnimationStart();
  void FrozenAnimationEnd();
  void WebAnimationEnd();
  void RocketAnimationStart();
  void RocketAnimationEnd();
  void NapalmAnimationStart();

  // Scenery stuns.
  void FieldStunTomat();
  void FieldStunCrow();
  void LakeStunFish();
  void ObjectsArrivedTomato();
  void ObjectsArrivedCrow();
  void ObjectsArrivedFish();

  // The costume index as the per-costume lists may use it; the static itself is left alone.
  static int RoleIndex(size_t listSize);

 private:
  // Null when the line is out of the list's range after clamping (no lines at all).
  const RunningLines* Line(int line) const;
  PlacesForBottles* ChosenBottle();
  const std::string* ForRole(const std::vector<std::string>& list) const;
  SpriteAnimator* Animator() const;
  Sprite* Body() const;
  MeshCollider* Collider() const;
  void SetCollider(bool on);
  void SetHead(bool on);
  void SetBodyAlpha(double a);
  void PlayClip(const std::vector<std::string>& list);
  void PlayWalkSFX();
  void StopWalkSFX();
  bool SoundsOn() const;
  void PlaySFX(const std::string& path);
  void Face(Direction d, const RunningLines& line);
  void PlaceAtBorder(const RunningLines& line, bool right);
  void ApplyLineOrder(const RunningLines& line);
  int DrawLine();
  void MoveTo(Vec2 target, double time, Ease ease, bool xOnly = false);
  static void DescribeHidingPlaces(TypeBuilder<Zhovrak>& t);
  static void DescribeDrinkingScenes(TypeBuilder<Zhovrak>& t);
  static void DescribeSuperWeapons(TypeBuilder<Zhovrak>& t);
  void Hide(const HidingPlace& place);
  void Appear(const HidingPlace& place);
  void Drink(const DrinkingScene& scene);
  void Restore(const DrinkingScene& scene);
  void SetChosenBottleActive(const DrinkingScene& scene, bool on);
  static void SetObjectActive(const ObjectRef& o, bool on);

  struct SceneryState {
    ObjectRef object;
    bool active;
  };
  std::vector<SceneryState> scenery_;
  std::string cupboardSprite_;
  bool sceneryTaken_ = false;
};

}  // namespace zh
