#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// Sells one season-match ticket for coins; runs its action after a purchase.
class GetTicket final : public runtime::ComponentOf<GetTicket, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "GetTicket";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/GetTicket"};

  runtime::Ref<runtime::Text> ticketCost;
  runtime::Ref<runtime::Button> buyBtn;
  runtime::Ref<runtime::Button> closeBtn;

  GetTicket();
  GetTicket(const GetTicket& o);

  static void Show(std::function<void()> onDone);
  void OnUIShowArgs(std::function<void()> onDone);
  // Too few coins: a tip and no request. Otherwise "Season.BuyTicket"; on
  // success the new coin balance, a tip, the dialog closed and the action run.
  void OnBuyClick();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  std::function<void()> _onDone;
};

}  // namespace xq::lobby
