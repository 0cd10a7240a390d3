/*
 * Animates the face with separate routines for the bob, the blink and the mouth. OnEnable puts the
 * height and the frames back to rest, then starts the bob and the blink; PlayMouthAnim starts the
 * mouth, which moves for as long as talk is set. Their progress is kept in fields, and OnDisable
 * stops them all.
 */
#include "enemy/head.h"

#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/type_registry.h"

namespace zh {

void Head::SetFrame(const ObjectRef& frame, bool on) {
  if (frame) frame->SetActive(on);
}

void Head::ShowClosedMouth() {
  for (auto& m : mouths) SetFrame(m, false);
  if (!mouths.empty()) SetFrame(mouths[0], true);
}

void Head::OnEnable() {
  object().localPosition.y = initY;
  dir = true;
  for (auto& e : eyes) SetFrame(e, false);
  ShowClosedMouth();
  StartRoutine(&Head::EyesAnim);
  currentEye = 0;
  currentMouth = 0;
  StartRoutine(&Head::MoveHead);
}

void Head::OnDisable() {
  StopAllRoutines();
  CancelInvoke(&Head::StopMouthAnim);
  // A line cut short by hiding the head is not picked up again when it shows.
  talk = false;
}

void Head::SetIndexes(int index) {
  if (auto* sp = object().GetComponent<Sprite>()) sp->sortingOrder = index;
  // Eyes and mouths go one above the head's own order, so that the head does not cover them.
  for (auto* list : {&mouths, &eyes})
    for (auto& f : *list)
      if (f)
        if (auto* sp = f->GetComponent<Sprite>()) sp->sortingOrder = index + 1;
}

void Head::PlayMouthAnim(float time) {
  talk = true;
  StartRoutine(&Head::MouthAnim);
  // The timed call ends the talk; the walkers' PlayVoice passes the clip's length here.
  Invoke(&Head::StopMouthAnim, time);
}

void Head::StopMouthAnim() {
  talk = false;
  ShowClosedMouth();
}

Routine Head::MoveHead() {
  for (;;) {
    double& y = object().localPosition.y;
    if (dir) {
      y += kBobStep;
      // With initY 0 he turns at 0.1 and then at -0.1, so the bob swings evenly about the resting
      // height.
      if (y >= initY + kBobRange) dir = false;
    } else {
      y -= kBobStep;
      if (y <= initY - kBobRange) dir = true;
    }
    co_await Wait(kBobTick);
  }
}

Routine Head::EyesAnim() {
  for (;;) {
    const int n = static_cast<int>(eyes.size());
    if (n == 0) {
      // Nothing to blink with: idle instead of spinning through empty steps.
      co_await Wait(kBlinkPause);
      continue;
    }
    // One past the last frame means the blink is over: the last frame goes off, and after the
    // pause the same pass goes on to show frame 0.
    if (currentEye >= n) {
      SetFrame(eyes[n - 1], false);
      currentEye = 0;
      co_await Wait(kBlinkPause);
    }
    if (currentEye < 0) currentEye = 0;
    if (currentEye > 0) SetFrame(eyes[currentEye - 1], false);
    SetFrame(eyes[currentEye], true);
    ++currentEye;
    co_await Wait(kEyeFrame);
  }
}

Routine Head::MouthAnim() {
  while (talk) {
    const int n = static_cast<int>(mouths.size());
    if (n > 0) {
      if (currentMouth < 0 || currentMouth >= n) currentMouth = 0;
      SetFrame(mouths[currentMouth], false);
      // Wraps to the first frame; with a single mouth it is hidden and shown again at once, so it
      // stays visible.
      currentMouth = (currentMouth + 1) % n;
      SetFrame(mouths[currentMouth], true);
    }
    co_await Wait(kMouthFrame);
  }
}

void Head::Describe(TypeBuilder<Head>& t) {
  t.Field("eyes", &Head::eyes)
      .Field("mouths", &Head::mouths)
      .Field("initY", &Head::initY)
      .Field("currentEye", &Head::currentEye)
      .Field("currentMouth", &Head::currentMouth)
      .Field("talk", &Head::talk)
      .Field("dir", &Head::dir)
      .Method("StopMouthAnim", &Head::StopMouthAnim)
      .RoutineMethod("MoveHead", &Head::MoveHead)
      .RoutineMethod("EyesAnim", &Head::EyesAnim)
      .RoutineMethod("MouthAnim", &Head::MouthAnim);
}

}  // namespace zh
