// What the bot keeps in mind between scenes, as a player would: what the shops sell and for how much,
// what it has used in the fight it is in, and where it means to go next.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zh {

// A weapon of the market as its card last showed it.
struct Ware {
  std::string item;
  int tab = 0;    // the market's page it is on
  int group = 0;  // 0 house, 1 lake, 2 field (thrown items), 3 melee, ...
  bool thrown = false, super = false, bought = false;
  int level = 0, price = 0;
  std::vector<int> damages, speeds;
};

// A skill of the training yard as it last showed.
struct Skill {
  std::string type;
  int level = 0, price = 0;
};

struct BotNotes {
  std::map<std::string, Ware> market;
  std::map<std::string, Skill> skills;
  std::set<int> marketTabsSeen;
  // Locations it found locked (a tap on them offered the unlock).
  std::set<int> locked;
  bool earnTried = false;
  // The cheapest thing it would buy next in each shop, as last seen there; 0 when unknown.
  int nextMarketPrice = 0;
  int nextSkillPrice = 0;
  bool marketSeen = false, skillsSeen = false;
  // Coins as the screen last showed them.
  int coins = 0;
  // The weapons, items and powers used in the current fight, by name, with how often.
  std::map<std::string, int> used;
  // Where the next fight is: location 0..2 and costume 0..2, as the bot chose them.
  int location = 0, costume = 0;
  // Costumes it has beaten, as location * 3 + costume (it saw the win dialog after them).
  std::set<int> beaten;
  // Whether links that open the system's browser may be followed (never on a person's screen).
  bool mayOpenLinks = false;
};

}  // namespace zh
