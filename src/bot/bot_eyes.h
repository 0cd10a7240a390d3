// The bot's eyes: what a player sees of the running scene, looked at once a frame. Zhovrak, his line
// and his pace, the weapons, the thrown-item icons and the items lying about, the powers, the dialogs
// and their buttons, the menu's windows; read from the scene's objects as they are drawn.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/object_ref.h"

namespace zh {

class Camera;
class Engine;
class Scene;
class SceneObject;
class Component;

// One thing on the screen and whether a finger would get it.
struct Seen {
  ObjectRef object;
  Vec3 world;   // the middle of its touch area (or of the object)
  Vec2 screen;  // pixels
  bool onScreen = false;
  bool touchable = false;  // a finger on its middle would touch it: nothing in front, its area on
  bool still = false;      // where it was at the last look (not sliding in or out)
  Vec2 drift;              // pixels a second it moved by since the last look
  explicit operator bool() const { return object.get() != nullptr; }
  // Can be tapped now with confidence.
  bool Ready() const { return touchable && still && onScreen; }
};

struct SeenDialog {
  std::string kind;  // "AlertWin"
  ObjectRef object;
  std::map<std::string, Seen> buttons;       // by the dialog's name for them: "close", "restart"
  std::map<std::string, std::string> texts;  // what its labels say, by their names: "priceLabel"
  // What its text fields show of what was typed in them (not their faint hint, not the caret).
  std::map<std::string, std::string> typed;
  double stillFor = 0;  // seconds it has stood on screen
  const Seen* Button(const std::string& name) const;
};

struct SeenWeapon {
  Seen seen;
  std::string type;  // "FIST", "GLOVE", ...
  double damage = 0;
  bool ready = false;  // not mid-swing, not locked
};

struct SeenIcon {
  Seen seen;
  std::string item;    // store name of the thrown item
  double flight = 1;   // seconds from the throw to the mark
  int damage = 1;      // as the market shows it
  double minY = -99;   // a mark released lower than this (seen from the camera) throws nothing
  bool ready = false;  // shown, full size, touchable
};

struct SeenPower {
  Seen seen;
  std::string type;  // "ROCKET", ...
};

struct FightSight {
  bool present = false;  // a fight scene
  bool covered = false;  // the opening (or leaving) cover is up
  double cameraX = 0, halfWidth = 0, halfHeight = 5;
  double cameraVx = 0;  // world units a second
  double panReach = 0;  // how far the tilt pans the camera
  // Zhovrak.
  bool out = false;       // on screen and visible (not hidden behind something)
  bool hittable = false;  // in a pose a blow or a throw takes
  Vec3 at;                // the middle of his body
  Bounds body;
  double vx = 0;                    // world units a second, over the last few looks
  int line = -1;                    // 0 far .. 2 near, from where he stands
  std::vector<double> lineHeights;  // y of each line, from the scene's layout
  std::vector<double> lineEnds;     // x of each line's right end
  bool duel = false;                // his boxing double is out
  bool tired = false;               // the heroine's tired sign is up
  SeenWeapon weapon;                // the melee weapon shown
  Seen changeWeapon;
  Seen pause;
  std::vector<SeenIcon> icons;
  std::vector<Seen> lying;  // items lying in the scene to pick up
  Seen shelf;
  bool shelfOpen = false;
  std::vector<SeenPower> powers;
  int coins = 0;      // as the coin counter shows
  int alcohol = 0;    // as the alcohol gauge's number shows
  double life = 100;  // his, as the number by his gauge shows
};

struct SeenMarketItem {
  Seen seen;
  std::string item;  // store name
  bool thrown = false, super = false, bought = false;
  int level = 0;  // upgrades bought, 0..3
  int price = 0;  // of buying, or of the next upgrade
  std::vector<int> damages, speeds;
  int group = 0;  // the weapon group (house, lake, field, melee, ...)
};

struct SeenSkill {
  Seen seen, plus;
  std::string type;  // "SPEED", ...
  int level = 0;     // pips lit
  int price = 0;     // written on the plus button
};

struct MenuSight {
  bool present = false;
  bool covered = false;
  int coins = 0;  // as a shown coin counter says; -1 when none is shown
  // Title window.
  Seen play;
  // Village map: the places (houses and locations) and the map's backdrop to swipe.
  std::map<std::string, Seen> places;  // "zhova_house", "tonya_house", "yoga_house", "lake_soon", ...
  bool mapShown = false;
  bool lakeLocked = false, fieldLocked = false;  // their locked looks are shown
  Seen mapBackground;
  double mapReach = 0;
  double mapCameraX = 0;
  bool canSwipe = false;
  Vec2 swipeFrom;  // a point on the map's backdrop a drag can start from
  Seen back;
  // Costume sheets shown open, by costume.
  std::map<int, Seen> sheets;
  int levelsLocation = -1;  // whose sheets they are: 0 house, 1 lake, 2 field
  double halfWidth = 0;
  // Market.
  bool marketOpen = false;
  std::map<int, Seen> tabs;  // tab buttons that can be tapped, by tab number
  int marketTab = -1;        // the page shown: the one tab that cannot be tapped
  std::vector<SeenMarketItem> items;
  // Heroine upgrades.
  bool upgradesOpen = false;
  std::vector<SeenSkill> skills;
  Seen earn;  // the earn-coins button of a shop window
};

struct BotView {
  std::string scene;
  double now = 0;  // real seconds
  double dt = 0;
  int screenW = 0, screenH = 0;
  FightSight fight;
  MenuSight menu;
  std::vector<SeenDialog> dialogs;  // open ones, the one on top last
  // The topmost dialog that stands still, or null.
  const SeenDialog* TopDialog() const;
  bool AnyDialog() const { return !dialogs.empty(); }
};

class BotEyes {
 public:
  const BotView& Look(Engine& engine);
  const BotView& view() const { return view_; }

 private:
  // What a scene is made of, found once when it starts: the things the bot looks at every frame.
  struct Parts {
    uint64_t scene = ~0ull;
    ComponentRef main, menu, levels, market, upgrades, map, cameraTilt;
    ComponentRef camera;
    std::vector<ComponentRef> dialogs, purses, swipers, powers, marketItems, skills;
    struct Dialog {
      ComponentRef dialog;
      std::vector<std::pair<std::string, ObjectRef>> buttons, labels;
      std::vector<std::pair<std::string, ObjectRef>> fields;  // the label each text field shows
    };
    std::vector<Dialog> dialogButtons;
    struct Weapon {
      ObjectRef object;
      std::string type;
      ComponentRef punch;
    };
    std::vector<Weapon> weapons;
    struct Icon {
      ObjectRef object;
      ComponentRef icon;
      std::vector<ObjectRef> lying;
      std::string item;
      double flight = 1, minY = -99;
      int damage = 1;
    };
    std::vector<Icon> icons;
    ObjectRef cover, zhovrak, dbl, tired, back, changeWeapon, shelf, alcohol, life;
    ComponentRef shelfPart;
    std::vector<double> lineHeights, lineEnds;
  };
  void Learn(Engine& engine);
  Seen See(const SceneObject* o);
  void LookAtFight();
  void LookAtZhovrak();
  void LookAtWeapons();
  void LookAtMenu(Component& menu);
  void LookAtMarket();
  void LookAtSkills();
  void LookAtDialogs();
  int CoinsShown() const;

  Engine* engine_ = nullptr;
  Scene* scene_ = nullptr;
  BotView view_;
  // Where each object looked at stood at the last look, in pixels.
  std::unordered_map<const SceneObject*, Vec2> lastScreen_;
  std::unordered_map<const SceneObject*, Vec2> nowScreen_;
  double lastLook_ = 0;
  Parts parts_;
  const Camera* camera_ = nullptr;
  std::map<std::string, double> dialogSince_;
  // Zhovrak's recent positions, for his pace.
  std::vector<std::pair<double, double>> trail_;
  const Scene* trailScene_ = nullptr;
  double lastCameraX_ = 0;
};

}  // namespace zh
