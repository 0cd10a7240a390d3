#include "dialogs/alert_get100.h"

#include "fight/money_manager.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {

void AlertGet100::OnEnable() {
  paid_ = false;
  AlertBase::OnEnable();
  // Only what this opening pays for: a picture left on from an earlier reward would show a costume
  // that is not new.
  Show(m9, false);
  Show(n10, false);
  Store& store = engine().store();
  for (const Marker& m : kMarkers) {
    if (!store.HasKey(m.key) || store.GetInt(m.key) != 1) continue;
    store.DeleteKey(m.key);
    Show(m.second ? n10 : m9, true);
  }
}

void AlertGet100::OnTap(const GestureEvent& e) {
  // One reward per opening: a second tap while the dialog slides away pays nothing.
  if (!Is(e, getBtn) || paid_) return;
  paid_ = true;
  MoneyManager::SetMoney(engine().store(), kReward);
  Close();
}

void AlertGet100::Describe(TypeBuilder<AlertGet100>& t) {
  t.Required("getBtn", &AlertGet100::getBtn).Field("m9", &AlertGet100::m9).Field("n10", &AlertGet100::n10);
}

}  // namespace zh
