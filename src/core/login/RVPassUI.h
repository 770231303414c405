#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/login/RVPassUIType.h"
#include "framework/ui/UIBehaviour.h"
#include "json/JToken.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"
#include "runtime/scene/widgets/InputField.h"
#include "runtime/scene/widgets/Toggle.h"

namespace xq::core {

// The account screen "UI/RVPass": login, registration, password recovery,
// card binding and about panels over the account service. A login on it
// reaches OnLogin only when the real-name rules let play start; closing it
// without one reports null. The stored password is never put into a field.
class RVPassUI final : public runtime::ComponentOf<RVPassUI, framework::UIBehaviour> {
 public:
  using LoginCb = std::function<void(json::JObjectPtr)>;
  using ShownCb = std::function<void(RVPassUI*)>;
  static constexpr const char* kTypeName = "RVPassUI";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBGBlock", "UI/RVPass"};
  static constexpr const char* kBoundTip = "实名注册成功";

  LoginCb OnLogin;
  runtime::Ref<runtime::GameObject> goLogin, goRegister, goFindPassword, goBindCard,
      goFindPasswordButton, goArgeementTip, goAbout, goFeedBackBtn;
  runtime::Ref<runtime::InputField> inpLoginUserName, inpLoginPassword, inpRegisterUserName,
      inpRegisterPassword, inpRegisterCheck, inpCardName, inpCardID;
  runtime::Ref<runtime::RawImage> imgQRCode;
  runtime::Ref<runtime::Text> txtTip, txtVersion;
  runtime::Ref<runtime::Toggle> togLoginCheck, togRegiserCheck;
  runtime::Ref<runtime::GameObject> goCNs, goENs;
  // The buttons, bound to the actions of the same name when the screen wakes.
  runtime::Ref<runtime::Button> btnClose, btnLogin, btnQuickLogin, btnShowRegister, btnFindPassword,
      btnRegister, btnRegisterBack, btnFindPasswordBack, btnBindCard, btnTerms, btnPrivacy,
      btnAboutTerms, btnAboutPrivacy, btnFeedBack;
  std::string username, password;
  json::JObjectPtr loginData;
  RVPassUIType uiType = RVPassUIType::Login;

  RVPassUI();
  RVPassUI(const RVPassUI& o);

  // Sets the service's app id and overlays the screen on the menu stack.
  static void Show(const std::string& appID, LoginCb onLogin, RVPassUIType type,
                   ShownCb onCallBack);

  void OnUIShowArgs(LoginCb onLogin, RVPassUIType type, ShownCb onCallBack);
  void OnUIClose() override;
  void ShowUI(RVPassUIType type);

  void ShowLogin() { ShowUI(RVPassUIType::Login); }
  void ShowRegister();
  void ShowFindPassword();
  void DoQuickLogin();
  void DoLogin();
  void DoRegister();
  void DoFindPassword();
  void DoBindCard();
  void DoFeedBack();
  void DoTerms();
  void DoPrivacy();
  void DoClose();
  void HideFeedBackBtn();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetUp();
  void ReqCallback(json::JObjectPtr data);
  void Bound(bool success);
  void CheckRealName();
  void ReleaseQRCode();
};

}  // namespace xq::core
