#pragma once

#include <string>

#include "core/links/ClientEvent.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::core {

class ClientConfig;

// The first board after start-up: it logs the player in and leads to the main
// board (or to the nickname dialog for a new account). It is the root group
// of the menu stack while it exists, so going back never removes it.
class StartBoard final : public runtime::ComponentOf<StartBoard, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "StartBoard";
  static constexpr const char* kUIName = "UI/StartBoard";
  // Web pages of the account service and the customer-service chat; build
  // settings.
  static inline std::string TermsOfServiceURL =
      "https://account.example.org/ucenter/user/license.html";
  static inline std::string PrivacyPolicyURL =
      "https://account.example.org/ucenter/user/privacy.html";
  static inline std::string FeedbackURL = "https://support.example.org/chat";

  static inline runtime::Ref<framework::UIGroup> Group;

  runtime::Ref<runtime::Text> txtVersion;
  runtime::Ref<runtime::GameObject> txtInfoCN, goFeebackBtn, ageBtn;
  runtime::Ref<runtime::Button> btnStart, btnFeedback, btnTerms, btnPrivacy, btnAge;

  StartBoard() = default;
  StartBoard(const StartBoard& o);

  static void Show();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIClose() override;
  void OnUIResume(bool fromCover) override;

  void ToMainBoard();
  void OnLoginClick();
  void SetAgeBtnShow(const ClientConfig& config);
  void LoginFail();
  void OnFeedbackClick();
  void OnTermsClick();
  void OnPrivacyClick();
  void OnOldRemind();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  // The main board, or the nickname dialog for a new account.
  static void Continue();

  ListenerHandle loginFailListener_ = 0;
};

}  // namespace xq::core
