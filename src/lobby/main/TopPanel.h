#pragma once

#include "game/board/PlayerIconItem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"
#include "runtime/tween/Tween.h"

namespace xq::lobby {

// The bar across the top of the lobby's boards: the own plate, the coin and
// bamboo balances (a short pulse when one changes while the bar shows), two
// add buttons to the mall's currency pages and the feedback badge. It
// follows its object: shown or uncovered it refreshes and listens, hidden
// or closed it stops listening and drops a running pulse.
class TopPanel final : public runtime::ComponentOf<TopPanel> {
 public:
  static constexpr const char* kTypeName = "TopPanel";
  static constexpr float kPulseScale = 1.3f;
  static constexpr float kPulseStep = 0.1f;

  runtime::Ref<game::PlayerIconItem> player;
  runtime::Ref<runtime::Text> coinCountText, bambooCountText;
  runtime::Ref<runtime::GameObject> redPoint;
  runtime::Ref<runtime::Button> addCoinBtn, addBambooBtn;

  TopPanel() = default;
  TopPanel(const TopPanel& o) : ComponentOf(o) {}
  ~TopPanel() override;

  // Registers the type and makes the lobby's "UI/TopPanel" the panel: the
  // layout is plain widgets (boards of other layers load it too), and the
  // panel, its plate and the buttons' click sound are put on when it loads.
  static void Register();
  // Puts the panel on a loaded "UI/TopPanel".
  static TopPanel* Attach(runtime::GameObject& root);

  // Fills the plate with the own player.
  void Refresh();
  // Both amounts at normal size, and the feedback badge.
  void SetData();
  void SetFeedBackPoint(bool active);
  void OnAddCoinClick();
  void OnBambooClick();
  void OnCoinChanged();
  void OnBambooChanged();
  // Whether a pulse runs on the text.
  bool Pulsing(const runtime::Text* text) const;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The feedback answer may come after the panel showed: the badge follows,
  // and so do amounts that changed without the item's callback.
  void Update() override;

 private:
  void changed(runtime::Text* text, int amount);
  void pulse(runtime::Text& text, runtime::TweenPtr& slot);
  void stopPulses();
  void listen(bool on);

  runtime::TweenPtr coinPulse_, bambooPulse_;
  core::ListenerHandle onMine_ = 0;
  bool listening_ = false;
};

}  // namespace xq::lobby
