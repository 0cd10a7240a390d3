// Throwing: where to release the mark so that the item, flying its arc, meets Zhovrak on his line.
#include <cmath>
#include <vector>

#include "bot/bot_hands.h"
#include "bot/bot_notes.h"
#include "bot/fight_player.h"
#include "platform/catmull_rom.h"

namespace zh {

namespace {

// An item flies from its icon over the top of an arc at this height down onto the mark, passing the
// near, the middle and the far line at a third, two thirds and the end of its flight.
constexpr double kArcTop = 2.5;
// Thrown while the accuracy power lasts, an item needs this long and finds him by itself.
constexpr double kAccurateFlight = 0.6;

Vec3 Flown(const Vec3& from, const Vec3& mark, double t) {
  std::vector<Vec3> nodes{from, {(from.x + mark.x) / 2, kArcTop, from.z}, mark};
  return PathPoint(nodes, t);
}

// The mark that brings the arc through `target` at fraction t of the flight.
bool Solve(const Vec3& from, const Vec3& target, double t, Vec3& mark) {
  mark = target;
  for (int i = 0; i < 20; ++i) {
    Vec3 at = Flown(from, mark, t);
    double ex = target.x - at.x, ey = target.y - at.y;
    if (std::abs(ex) < 0.01 && std::abs(ey) < 0.01) return true;
    const double h = 0.01;
    Vec3 dx = Flown(from, {mark.x + h, mark.y, mark.z}, t), dy = Flown(from, {mark.x, mark.y + h, mark.z}, t);
    double a = (dx.x - at.x) / h, b = (dy.x - at.x) / h, c = (dx.y - at.y) / h, d = (dy.y - at.y) / h;
    double det = a * d - b * c;
    if (std::abs(det) < 1e-9) return false;
    mark.x += (d * ex - b * ey) / det;
    mark.y += (a * ey - c * ex) / det;
  }
  return false;
}

}  // namespace

bool FightPlayer::Throw(const BotView& v, BotHands& hands, BotNotes& notes) {
  const FightSight& f = v.fight;
  if (!f.out || !f.hittable || f.line < 0) return false;
  // The item that hurts most; with the bar nearly full, one that sobers him up keeps off the duel.
  auto worth = [&](const SeenIcon& i) {
    bool sobers = i.item == "Lake_banka" || i.item == "Field_antijuk";
    return i.damage / i.flight + (sobers && f.alcohol >= 300 ? 100 : 0);
  };
  const SeenIcon* icon = nullptr;
  for (const SeenIcon& i : f.icons)
    if (i.ready && (!icon || worth(i) > worth(*icon))) icon = &i;
  if (!icon) return false;
  bool accurate = v.now < accuracyUntil_;
  // A walking man is foreseen; one standing in his hit pose may run any moment.
  if (!accurate && std::abs(f.vx) < 0.2) return false;
  double at = hands.EarliestTouch(v.now);
  double drag = hands.random().Range(0.25, 0.4);
  double release = at + BotHands::kDragPress + drag + BotHands::kDragLift;
  double flight = accurate ? kAccurateFlight : icon->flight;
  int lines = static_cast<int>(f.lineHeights.size());
  double meets = release + (lines - f.line) * flight / std::max(1, lines);
  double x;
  if (!Foresee(f, meets - v.now, x)) return false;
  double cam = f.cameraX + f.cameraVx * std::min(release - v.now, 0.5);
  // The strip rides on the camera: the flight starts from the icon as it stands at the release.
  Vec3 from{icon->seen.world.x - f.cameraX + cam, icon->seen.world.y, -1.8};
  Vec3 mark;
  Vec3 target{x, f.at.y, from.z};
  if (accurate) {
    mark = target;
  } else if (!Solve(from, target, static_cast<double>(lines - f.line) / std::max(1, lines), mark)) {
    return false;
  }
  // The mark is let go on the screen, above the strip and away from the edges.
  double rx = mark.x - cam, ry = mark.y;
  if (ry < icon->minY + 0.25 || ry > f.halfHeight - 0.5 || std::abs(rx) > f.halfWidth - 0.5) return false;
  double ppu = v.screenH / (2 * f.halfHeight);
  Vec2 to{v.screenW / 2.0 + rx * ppu, v.screenH / 2.0 - ry * ppu};
  hands.Drag(icon->seen.screen, to, drag, at);
  notes.used[icon->item.empty() ? "thrown" : icon->item]++;
  return true;
}

}  // namespace zh
