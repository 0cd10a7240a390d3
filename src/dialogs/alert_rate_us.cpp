/*
 * Closes on either button; the rate button also stores kIsRated, saved before the store page opens
 * so that the mark survives if the player does not come back to the game.
 */
#include "dialogs/alert_rate_us.h"

#include "dialogs/social_share.h"
#include "fight/saved_state.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {

void AlertRateUs::OnTap(const GestureEvent& e) {
  if (Is(e, later_btn)) Close();
  if (Is(e, rate_btn)) {
    Store& store = engine().store();
    store.SetInt(SavedState::kIsRated, 1);
    store.Save();
    Close();
    engine().OpenUrl(SocialShare::linkAndroid());
  }
}

void AlertRateUs::Describe(TypeBuilder<AlertRateUs>& t) {
  t.Field("later_btn", &AlertRateUs::later_btn).Field("rate_btn", &AlertRateUs::rate_btn);
}

}  // namespace zh
