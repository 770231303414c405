#pragma once

#include <memory>

#include "board/StallDeskInfo.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::stall {

// The open stall screens' groups, the targets of returns through the
// stack: the entered stall's board and the stall hall; null while closed.
struct StallMainBoard {
  static inline runtime::Ref<framework::UIGroup> Group;
};
struct GuildSelectBoard {
  static inline runtime::Ref<framework::UIGroup> Group;
};

// The stall desk's rule (game, move and countdown times and the stake) with
// a ready button, which sends the own readiness and closes the dialog on
// success. Its group is kept in Group while it is open.
class StallTipsDialog final : public runtime::ComponentOf<StallTipsDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "StallTipsDialog";
  static constexpr const char* kUIName = "UI/StallTipsDialog";
  static inline runtime::Ref<framework::UIGroup> Group;

  runtime::Ref<runtime::Text> ruleText;
  runtime::Ref<runtime::Button> readyBtn;
  runtime::Ref<runtime::Button> closeBtn;
  std::shared_ptr<board::StallDeskInfo> desk;

  StallTipsDialog();
  StallTipsDialog(const StallTipsDialog& o);

  static void Show(std::shared_ptr<board::StallDeskInfo> desk);
  // The rule as the dialog shows it, one line each.
  static std::string RuleText(const board::StallDeskInfo& desk);
  void OnUIShowArgs(std::shared_ptr<board::StallDeskInfo> info);
  void OnUIClose() override;
  void OnReadyClick();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  runtime::Lifetime life_;
};

// The owner's stake of a stall desk.
class StallStakeDialog final
    : public runtime::ComponentOf<StallStakeDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "StallStakeDialog";
  static constexpr const char* kUIName = "UI/StallStakeDialog";

  runtime::Ref<runtime::Text> stakeText;
  runtime::Ref<runtime::Button> closeBtn;
  std::shared_ptr<board::StallDeskInfo> desk;

  StallStakeDialog();
  StallStakeDialog(const StallStakeDialog& o);

  static void Show(std::shared_ptr<board::StallDeskInfo> desk);
  void OnUIShowArgs(std::shared_ptr<board::StallDeskInfo> info);
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// The owner's time rule of a stall desk: its game, move and countdown times.
class StallTimingRulesDialog final
    : public runtime::ComponentOf<StallTimingRulesDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "StallTimingRulesDialog";
  static constexpr const char* kUIName = "UI/StallTimingRulesDialog";

  runtime::Ref<runtime::Text> totalText;
  runtime::Ref<runtime::Text> stepText;
  runtime::Ref<runtime::Text> countDownText;
  runtime::Ref<runtime::Button> closeBtn;
  std::shared_ptr<board::StallDeskInfo> desk;

  StallTimingRulesDialog();
  StallTimingRulesDialog(const StallTimingRulesDialog& o);

  static void Show(std::shared_ptr<board::StallDeskInfo> desk);
  void OnUIShowArgs(std::shared_ptr<board::StallDeskInfo> info);
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// Makes the dialogs known to layouts (once).
void RegisterStallDialogs();

}  // namespace xq::stall
