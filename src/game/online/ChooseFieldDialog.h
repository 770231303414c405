#pragma once

#include <string>
#include <vector>

#include "engine/GameEnums.h"
#include "framework/ui/UIBehaviour.h"
#include "game/board/OnlineGamePanel.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::core {
class SystemModule;
}

namespace xq::game {

// The coin fields of a casual mode: each field's entry cost and coin band, a
// button per field and a quick start into the best field the player's coins
// reach. A field the player cannot pay opens the coin shortage dialog.
class ChooseFieldDialog final
    : public runtime::ComponentOf<ChooseFieldDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "ChooseFieldDialog";
  static constexpr const char* kUIName = "UI/ChooseFieldDialog";

  // The field last chosen: the desk panel's own, which the desk change and
  // the play-again routines read.
  static inline int& CurField = OnlineGamePanel::CurField;

  std::vector<runtime::Ref<runtime::Text>> costText;
  std::vector<runtime::Ref<runtime::Text>> coinLimitText;
  std::vector<runtime::Ref<runtime::Button>> fieldBtns;
  runtime::Ref<runtime::Button> quickStartBtn;
  runtime::Ref<runtime::Button> closeBtn;
  engine::OnlineGameMode _mode = engine::OnlineGameMode::Normal10;

  ChooseFieldDialog();
  ChooseFieldDialog(const ChooseFieldDialog& o);

  static void Register();
  static void Show(engine::OnlineGameMode mode);

  // The fields every one of the four field lists has (lists of unequal
  // length are logged; only their common fields are offered).
  static int FieldCount(const core::SystemModule& sys);
  // The shipped tables of the live client (defaults without one).
  static const core::SystemModule& System();

  void OnUIShowArgs(engine::OnlineGameMode mode);
  // "min" and the open-ended text for a negative bound, else "min~max".
  static std::string GetCoinLimitStr(int index);
  // The player's coins within the band of field CurField; else the tip.
  static bool CheckCanEnter();
  void OnFieldClick(int field);
  void OnQuickStartClick();
  // The field quick start takes for the coins held.
  static int QuickStartField(int coins);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
};

// Offered when the player's coins do not cover a field's entry cost: the
// mall's coin page, coins for a rewarded video, or the first field.
class CoinNotEnoughDialog final
    : public runtime::ComponentOf<CoinNotEnoughDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "CoinNotEnoughDialog";
  static constexpr const char* kUIName = "UI/CoinNotEnoughDialog";

  runtime::Ref<runtime::Text> coinLabel;
  runtime::Ref<runtime::Button> goAd;
  runtime::Ref<runtime::Button> toShopBtn;
  runtime::Ref<runtime::Button> primaryFieldBtn;
  runtime::Ref<runtime::Button> closeBtn;
  engine::OnlineGameMode _mode = engine::OnlineGameMode::Normal10;

  static void Show(engine::OnlineGameMode mode);
  // The coins one rewarded video grants.
  static int AdCoin();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnToShopClick();
  void OnWatchADClick();
  void OnPrimaryFieldClick();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  void Close();
};

}  // namespace xq::game
