#include "bot/menu_player.h"

#include "bot/bot_hands.h"
#include "bot/bot_notes.h"

namespace zh {

void MenuPlayer::Play(const BotView& view, BotHands& hands, BotNotes& notes, Engine& engine) {
  (void)view;
  (void)hands;
  (void)notes;
  (void)engine;
}

}  // namespace zh
