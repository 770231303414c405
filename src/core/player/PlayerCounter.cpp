#include "core/player/PlayerCounter.h"

#include "core/client/Client.h"
#include "core/links/StartLinks.h"
#include "core/player/PlayerModule.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Text.h"

namespace xq::core {

std::optional<int> PlayerCounter::Amount() const {
  // Coins as the start links ask for them (the player module's, in the app),
  // so that every screen shows the one count.
  const StartLinks& links = StartLinks::Ins();
  if (kind != "Bamboo" && links.PlayerCoins) return static_cast<int>(links.PlayerCoins());
  Client* client = Client::Ins();
  const auto& me = client && client->Player ? client->Player->Me() : nullptr;
  if (!me) return std::nullopt;
  const ItemInfoPtr& item = kind == "Bamboo" ? me->Bamboo : me->Coin;
  return item ? item->Amount() : 0;
}

void PlayerCounter::OnEnable() {
  shown_.reset();
  Show();
}

// Amounts change on many paths, some of them plain stores that notify no
// one, so the label compares once a frame: one int, and text only on change.
void PlayerCounter::Update() { Show(); }

void PlayerCounter::Show() {
  std::optional<int> now = Amount();
  if (!now || now == shown_) return;
  shown_ = now;
  if (auto* text = GetComponent<runtime::Text>()) text->SetText(std::to_string(*now));
}

void PlayerCounter::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.String("kind", kind);
}

void PlayerCounter::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<PlayerCounter>();
}

}  // namespace xq::core
