// The reduced lake walker: Zhovrak's walk, flight, house hiding places and drinking scenes with a
// process-wide state of its own, and none of his props, special hits, powers or stuns.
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

class Zhovrak_Lake : public Component, public LineWalker<Zhovrak_Lake> {
 public:
  static void Describe(TypeBuilder<Zhovrak_Lake>& t);

  static constexpr double kBodyZ = 8;

  // Its own, not Zhovrak's: nothing else reads them, and nothing sets its costume.
  static inline int currentLine = 0;
  static inline int punchCount = 0;
  static inline bool isAlive = false;
  static inline int currentRole = 0;

  std::vector<RunningLines> runningLines;
  std::vector<HideSpots> hideSpots;
  std::vector<SetOfBottles> bottlesPlaces;
  Ref<MainGame> main;
  Ref<Head> head;
  Ref<Sprite> duck;
  Ref<ParticleSystem> particles;       // not read
  Ref<ParticleSystem> particles_self;  // not read
  Ref<Sprite> label;                   // not read
  std::vector<std::string> walk_anim;
  std::vector<std::string> heads;
  std::vector<std::string> run_anim;
  std::vector<std::string> hit_anim;
  std::vector<std::string> drink_anim;
  ObjectRef blueZhov;
  Ref<Sprite> pixelForFight;
  std::string beastAppearSound;
  Vec2 PosForFighting;         // not read
  float scaleForFighting = 1;  // not read
  ObjectRef smallcupboard_open;
  ObjectRef smallcupboard;
  ObjectRef chest;
  ObjectRef chest_open;
  ObjectRef behindFurnace;
  Ref<Sprite> cupboard;
  float timeToHide = 3;
  std::vector<ObjectRef> ballons;
  std::vector<std::string> voicesHits;   // not read
  std::vector<std::string> voicesDrink;  // not read
  std::vector<std::string> voicesMiss;   // not read
  Ref<AudioSource> walkSFX;
  std::string runAwaySFX;
  std::string drinkSFX;
  std::string chestOpenSFX;
  std::string chestCloseSFX;
  std::string cupboardOpenSFX;
  std::string cupboardCloseSFX;
  std::string smcupboardOpenSFX;
  std::string smcupboardCloseSFX;
  Direction direction = Direction::RIGHT;
  // State.
  bool toBottle = false;
  int currentBottle = 0;
  int currentHideSpot = 0;
  bool startFromBorder = false;

  void OnEnable() override;
  void OnDisable() override;

  void StartRunning();
  Routine ZhovrakMove();
  void PauseRunning(const std::string& type);
  void RunRapidly();
  void SetIndex(const Ref<Sprite>& sprite, int index);

  // What the shared walk asks of it.
  void ApplyLineOrder(const RunningLines& line);
  // The line draw keeps the costume chosen in the menu off the nearest line, as Zhovrak's does.
  static int LineCostume();
  const std::vector<HideSpots>* ChooseHideSpots();
};

}  // namespace zh
