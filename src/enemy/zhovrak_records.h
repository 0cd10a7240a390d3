// The records of a walker's scene data: its depth lines, hiding places and bottle places.
#pragma once

#include <array>
#include <vector>

#include "platform/field_traits.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace zh {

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

}  // namespace zh
