/*
 * Steps through the help pages, showing one text with its arrow at a time, and leaves through
 * Close after the last one. The two lists run in parallel under the index current, which OnEnable
 * resets to 0. What follows depends on fromPause: the fight just continues, or StartGame begins
 * it.
 */
#include "dialogs/alert_help.h"

#include "fight/main_game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

// Ignores an index past the end or an unset entry, so a shorter arrows list leaves pages without
// an arrow.
void SetPage(const std::vector<ObjectRef>& list, size_t i, bool on) {
  if (i < list.size() && list[i]) list[i]->SetActive(on);
}

}  // namespace

void AlertHelp::OnEnable() {
  current = 0;
  if (texts.empty() || arrows.size() < texts.size())
    Log::Once("help:pages:" + object().name, "*** " + object().name + ": help pages and arrows do not match");
  for (size_t i = 0; i < texts.size(); ++i) {
    SetPage(texts, i, false);
    SetPage(arrows, i, false);
  }
  SetPage(texts, 0, true);
  SetPage(arrows, 0, true);
  AlertBase::OnEnable();
}

void AlertHelp::OnTap(const GestureEvent& e) {
  const int pages = static_cast<int>(texts.size());
  // With three pages the third tap makes current 3 and closes; further taps during the slide out
  // stop here, so StartGame is not called twice.
  if (current >= pages || !Is(e, next)) return;
  SetPage(texts, static_cast<size_t>(current), false);
  SetPage(arrows, static_cast<size_t>(current), false);
  ++current;
  if (current < pages) {
    SetPage(texts, static_cast<size_t>(current), true);
    SetPage(arrows, static_cast<size_t>(current), true);
    return;
  }
  Close();
  engine().SetTimeScale(1);
  // From the pause the fight simply goes on; on the first game it starts now.
  if (!fromPause)
    if (MainGame* game = main.get()) game->StartGame();
}

void AlertHelp::Describe(TypeBuilder<AlertHelp>& t) {
  t.Field("texts", &AlertHelp::texts)
      .Field("arrows", &AlertHelp::arrows)
      .Field("next", &AlertHelp::next)
      .Field("current", &AlertHelp::current);
}

}  // namespace zh
