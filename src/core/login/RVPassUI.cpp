/*
 * Drives the account screen: it switches panels, checks what was typed, hands requests to
 * RVPassLogin and reports the result through OnLogin. Show overlays the screen on the menu,
 * OnUIShowArgs takes the callbacks and prepares the panels, and the buttons bound in Awake start
 * the actions. Replies to login, visitor login and registration meet in ReqCallback, which closes
 * the screen or goes on to card binding and CheckRealName. Replies can outlive the screen, so
 * their callbacks hold an owner token and test it before touching this.
 */
#include "core/login/RVPassUI.h"

#include <utility>

#include "core/login/RVPassLogin.h"
#include "core/login/RVPassValidator.h"
#include "core/native/NativeModule.h"
#include "core/start/ModMenu.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/dialogs/WaitTip.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::core {

using framework::LocalizedUtil;
using json::JObjectPtr;

namespace {

void Tip(const std::string& text) {
  if (LoginLinks::Ins().Tip) {
    LoginLinks::Ins().Tip(text);
  } else {
    framework::CommonTip::Show(text);
  }
}

// ShowWait and HideWait test their links separately. Set both or neither: with only ShowWait
// linked, HideWait would hide the standard wait tip and leave the linked one up.
void ShowWait() {
  if (LoginLinks::Ins().ShowWait) {
    LoginLinks::Ins().ShowWait();
  } else {
    framework::WaitTip::Show(true);
  }
}

void HideWait() {
  if (LoginLinks::Ins().HideWait) {
    LoginLinks::Ins().HideWait();
  } else {
    framework::WaitTip::Hide();
  }
}

void OpenWebView(const std::string& url) {
  if (LoginLinks::Ins().OpenWebView) {
    LoginLinks::Ins().OpenWebView(url);
  } else {
    NativeModule::OpenNativeView(url);
  }
}

// Builds that sell through a store show neither the agreement tip nor the
// password recovery.
bool StoreBuild(const ClientConfig* c) {
  // Without a configuration the build does not count as a store build, so ShowRegister shows the
  // agreement tip.
  if (!c) return false;
  // A case-sensitive substring match: a type name such as "base_x" counts, "Base" does not.
  return c->TypeName.find("base") != std::string::npos ||
         c->TypeName.find("google") != std::string::npos;
}

void SetActive(const runtime::Ref<runtime::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// A missing field reads as empty text, so the actions below refuse it as they refuse a blank one.
std::string TextOf(const runtime::Ref<runtime::InputField>& f) {
  return f ? f->text() : std::string();
}

}  // namespace

RVPassUI::RVPassUI() { SetShowArgsHandler(&RVPassUI::OnUIShowArgs); }

// Copies only the base: the references, the callback and the typed values of this class start at
// their defaults in the copy, and the handler is set for the new object.
RVPassUI::RVPassUI(const RVPassUI& o) : ComponentOf(o) {
  SetShowArgsHandler(&RVPassUI::OnUIShowArgs);
}

void RVPassUI::Awake() {
  ComponentOf::Awake();
  auto bind = [this](const runtime::Ref<runtime::Button>& b, void (RVPassUI::*fn)()) {
    if (b) b->onClick.AddListener([this, fn] { (this->*fn)(); }, Token());
  };
  bind(btnClose, &RVPassUI::DoClose);
  bind(btnLogin, &RVPassUI::DoLogin);
  bind(btnQuickLogin, &RVPassUI::DoQuickLogin);
  bind(btnShowRegister, &RVPassUI::ShowRegister);
  bind(btnFindPassword, &RVPassUI::DoFindPassword);
  bind(btnRegister, &RVPassUI::DoRegister);
  bind(btnRegisterBack, &RVPassUI::ShowLogin);
  bind(btnFindPasswordBack, &RVPassUI::ShowLogin);
  bind(btnBindCard, &RVPassUI::DoBindCard);
  bind(btnTerms, &RVPassUI::DoTerms);
  bind(btnPrivacy, &RVPassUI::DoPrivacy);
  bind(btnAboutTerms, &RVPassUI::DoTerms);
  bind(btnAboutPrivacy, &RVPassUI::DoPrivacy);
  bind(btnFeedBack, &RVPassUI::DoFeedBack);
}

void RVPassUI::OnDestroy() {
  ReleaseQRCode();
  ComponentOf::OnDestroy();
}

void RVPassUI::Show(const std::string& appID, LoginCb onLogin, RVPassUIType type,
                    ShownCb onCallBack) {
  RVPassLogin::SetAppID(appID);
  if (!runtime::ComponentRegistry::Has(kTypeName)) runtime::ComponentRegistry::Register<RVPassUI>();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    // Nowhere to show it: no login can happen.
    if (onLogin) onLogin(nullptr);
    return;
  }
  // The arguments must keep the order and types of OnUIShowArgs, the handler set in the
  // constructors.
  menu->Overlay(UINames, framework::MakeArgs(std::move(onLogin), type, std::move(onCallBack)));
}

void RVPassUI::OnUIShowArgs(LoginCb onLogin, RVPassUIType type, ShownCb onCallBack) {
  OnLogin = std::move(onLogin);
  // Drops the login of an earlier showing, so that closing now cannot report it.
  loginData = nullptr;
  uiType = type;
  // Runs before SetUp and ShowUI, which overwrite the panels, toggles and login fields. What they
  // leave alone, such as a feedback button hidden with HideFeedBackBtn, stays as the callback set
  // it.
  if (onCallBack) onCallBack(this);
  SetUp();
  ShowUI(uiType);
}

void RVPassUI::SetUp() {
  const ClientConfig* config = RVPassLogin::Config();
  SetActive(goLogin, false);
  SetActive(goRegister, false);
  SetActive(goFindPassword, false);
  SetActive(goAbout, false);
  SetActive(goFindPasswordButton, config && config->SupportQRCode && !StoreBuild(config));
  bool tv = config && config->TVMode;
  if (txtTip) {
    txtTip->gameObject().SetActive(tv);
    txtTip->SetText(RVPassLogin::LoginTip);
  }
  bool zh = framework::Localization::Language() == framework::LanguageEnum::zh;
  SetActive(goCNs, zh);
  SetActive(goENs, !zh);
  // The stored name only: the password is never put back into a field.
  username = RVPassLogin::Username();
  password.clear();
  if (inpLoginUserName) inpLoginUserName->SetText(username);
  if (inpLoginPassword) inpLoginPassword->SetText("");
  if (txtVersion) {
    // Version "1.2" gives "v1.2" above the legal line; without a configuration the first line is
    // just "v".
    txtVersion->SetText("v" + (config ? config->Version : std::string()) + "\n" +
                        LocalizedUtil::t("RVPass_Version_Legal"));
  }
}

void RVPassUI::OnUIClose() {
  // DoClose empties OnLogin before it closes the screen, so null is reported here only when the
  // screen closes another way.
  if (LoginCb k = std::exchange(OnLogin, nullptr)) k(nullptr);
  ReleaseQRCode();
  ComponentOf::OnUIClose();
}

void RVPassUI::ShowUI(RVPassUIType type) {
  uiType = type;
  bool agree = RVPassLogin::UserAgree();
  if (togLoginCheck) togLoginCheck->SetIsOnWithoutNotify(agree);
  if (togRegiserCheck) togRegiserCheck->SetIsOnWithoutNotify(agree);
  SetActive(goLogin, type == RVPassUIType::Login);
  SetActive(goRegister, type == RVPassUIType::Register);
  SetActive(goFindPassword, type == RVPassUIType::FindPassword);
  SetActive(goBindCard, type == RVPassUIType::BindCard);
  SetActive(goAbout, type == RVPassUIType::About);
}

void RVPassUI::ShowRegister() {
  ShowUI(RVPassUIType::Register);
  bool tip = !StoreBuild(RVPassLogin::Config());
  SetActive(goArgeementTip, tip);
  // Must follow ShowUI, which puts the stored agreement into the toggle. With the tip shown the
  // player ticks it anew, even after agreeing before; a store build starts ticked, as DoRegister
  // refuses an unticked box.
  if (togRegiserCheck) togRegiserCheck->SetIsOnWithoutNotify(!tip);
}

void RVPassUI::ShowFindPassword() {
  ShowUI(RVPassUIType::FindPassword);
  if (!imgQRCode) return;
  framework::QRImage qr = framework::QRGenerator::EncodeString(
      RVPassLogin::FindPassword(), {0, 0, 0, 255}, {255, 255, 255, 255});
  // A failed encode leaves the earlier code in place. The old texture is released only once a new
  // one exists, and before SetTexture replaces the reference to it.
  if (!qr.ok()) return;
  ReleaseQRCode();
  imgQRCode->SetTexture(qr.texture);
}

// Clearing the texture after its release lets OnUIClose and OnDestroy both call this without
// freeing it twice.
void RVPassUI::ReleaseQRCode() {
  if (imgQRCode && imgQRCode->texture().valid()) {
    framework::UiTextures::Release(imgQRCode->texture());
    imgQRCode->SetTexture({});
  }
}

void RVPassUI::DoQuickLogin() {
  ShowWait();
  runtime::OwnerToken alive = Token();
  RVPassLogin::QuickLogin([this, alive](JObjectPtr data) {
    if (!alive.expired()) ReqCallback(std::move(data));
  });
}

void RVPassUI::DoLogin() {
  if (!togLoginCheck || !togLoginCheck->isOn()) {
    Tip(LocalizedUtil::t("UI_RVPASSUI_DOCHECK"));
    return;
  }
  username = TextOf(inpLoginUserName);
  password = TextOf(inpLoginPassword);
  if (username.empty()) {
    Tip(LocalizedUtil::t("UI_RVPASSUI_DOLOGIN"));
    ShowUI(RVPassUIType::Login);
    return;
  }
  if (password.empty()) {
    Tip(LocalizedUtil::t("UI_RVPASSUI_DOLOGIN_1"));
    ShowUI(RVPassUIType::Login);
    return;
  }
  ShowWait();
  runtime::OwnerToken alive = Token();
  RVPassLogin::Login(username, password, [this, alive](JObjectPtr data) {
    if (!alive.expired()) ReqCallback(std::move(data));
  });
  // Login takes the password by reference, so the member is emptied only after the call; the typed
  // password then does not stay in it.
  password.clear();
}

void RVPassUI::DoRegister() {
  std::string name = TextOf(inpRegisterUserName), pwd = TextOf(inpRegisterPassword),
              check = TextOf(inpRegisterCheck);
  // The first failed test decides the tip. Empty texts are tested before the validator, which
  // would reject them too but with a less exact tip. A five-character name gets
  // UI_RVPASSUI_DOREGISTER_1.
  const char* failed = nullptr;
  if (!togRegiserCheck || !togRegiserCheck->isOn()) {
    failed = "UI_RVPASSUI_DOCHECK";
  } else if (name.empty()) {
    failed = "UI_RVPASSUI_DOLOGIN";
  } else if (pwd.empty()) {
    failed = "UI_RVPASSUI_DOLOGIN_1";
  } else if (check.empty()) {
    failed = "UI_RVPASSUI_DOREGISTER";
  } else if (!RVPassValidator::IsUserName(name)) {
    failed = "UI_RVPASSUI_DOREGISTER_1";
  } else if (!RVPassValidator::IsPassword(pwd)) {
    failed = "UI_RVPASSUI_DOREGISTER_2";
  } else if (check != pwd) {
    failed = "UI_RVPASSUI_DOREGISTER_3";
  }
  if (failed) {
    Tip(LocalizedUtil::t(failed));
    return;
  }
  ShowWait();
  runtime::OwnerToken alive = Token();
  RVPassLogin::Register(name, pwd, [this, alive](JObjectPtr data) {
    if (!alive.expired()) ReqCallback(std::move(data));
  });
}

void RVPassUI::DoBindCard() {
  std::string name = TextOf(inpCardName), id = TextOf(inpCardID);
  const char* failed = nullptr;
  if (name.empty()) {
    failed = "请输入姓名";
  } else if (!RVPassValidator::IsCardName(name)) {
    failed = "您输入的姓名不正确";
  } else if (id.empty()) {
    failed = "请输入身份证号";
  } else if (!RVPassValidator::IsCardID(id)) {
    failed = "您输入的身份证号不正确";
  }
  if (failed) {
    Tip(failed);
    return;
  }
  runtime::OwnerToken alive = Token();
  RVPassLogin::BindCard(name, id, [this, alive](bool ok) {
    if (!alive.expired()) Bound(ok);
  });
}

void RVPassUI::DoFindPassword() {
  const ClientConfig* config = RVPassLogin::Config();
  // TV mode shows the address as a QR code on this screen; otherwise it opens in the linked
  // browser or, without that link, in the native view.
  if (config && config->TVMode) {
    ShowFindPassword();
  } else if (LoginLinks::Ins().OpenBrowser) {
    LoginLinks::Ins().OpenBrowser(RVPassLogin::FindPassword());
  } else {
    NativeModule::OpenNativeView(RVPassLogin::FindPassword());
  }
}

void RVPassUI::DoFeedBack() {
  const ClientConfig* config = RVPassLogin::Config();
  if (config && config->FeedbackURL) OpenWebView(*config->FeedbackURL);
}

void RVPassUI::DoTerms() { OpenWebView(RVPassLogin::UserAgreement()); }

void RVPassUI::DoPrivacy() { OpenWebView(RVPassLogin::Privacy()); }

void RVPassUI::HideFeedBackBtn() { SetActive(goFeedBackBtn, false); }

void RVPassUI::DoClose() {
  // loginData is null unless a login reply has arrived. OnLogin is emptied before the call, so an
  // OnUIClose run by the closing below cannot follow a login with null.
  if (LoginCb k = std::exchange(OnLogin, nullptr)) k(loginData);
  ModMenu* menu = ModMenu::Ins();
  framework::UIGroup* mine = Group();
  if (!menu || !mine) return;
  if (menu->IsTopLayer(mine)) {
    menu->Back(true);
  } else {
    // With other layers above, BackTo returns to this group first; the second test then closes it
    // only if it is on top.
    menu->BackTo(mine, true);
    if (menu->IsTopLayer(mine)) menu->Back(true);
  }
}

void RVPassUI::ReqCallback(JObjectPtr data) {
  HideWait();
  RVPassLogin::SetUserAgree(true);
  // RVPassLogin has already shown a tip for a null reply; the screen stays on its panel for
  // another try.
  if (!data) return;
  loginData = std::move(data);
  const ClientConfig* config = RVPassLogin::Config();
  // Without a configuration, or with RVBindCard off, the login is reported at once. Otherwise an
  // account with no bound card goes to the card panel, and one with a card to the play check.
  if (!config || !config->RVBindCard) {
    DoClose();
  } else if (!RVPassLogin::isBindCard) {
    ShowUI(RVPassUIType::BindCard);
  } else {
    CheckRealName();
  }
}

void RVPassUI::Bound(bool success) {
  if (!success) return;
  Tip(kBoundTip);
  CheckRealName();
}

// Login and card binding both end here. The first callback reports the login and closes; the
// second returns to the card panel, whose success comes back through Bound, so the round may
// repeat.
void RVPassUI::CheckRealName() {
  runtime::OwnerToken alive = Token();
  RVPassLogin::QueryAuthInfo(
      [this, alive] {
        if (!alive.expired()) DoClose();
      },
      [this, alive] {
        if (!alive.expired()) ShowUI(RVPassUIType::BindCard);
      });
}

void RVPassUI::Fields(runtime::FieldVisitor& v) {
  // Each name below repeats its member's spelling, odd ones such as togRegiserCheck included. A
  // reference added to the class needs a line here to be offered to the visitor.
  ComponentOf::Fields(v);
  v.Reference("goLogin", runtime::SlotFor(goLogin));
  v.Reference("goRegister", runtime::SlotFor(goRegister));
  v.Reference("goFindPassword", runtime::SlotFor(goFindPassword));
  v.Reference("goBindCard", runtime::SlotFor(goBindCard));
  v.Reference("goFindPasswordButton", runtime::SlotFor(goFindPasswordButton));
  v.Reference("goArgeementTip", runtime::SlotFor(goArgeementTip));
  v.Reference("goAbout", runtime::SlotFor(goAbout));
  v.Reference("goFeedBackBtn", runtime::SlotFor(goFeedBackBtn));
  v.Reference("inpLoginUserName", runtime::SlotFor(inpLoginUserName));
  v.Reference("inpLoginPassword", runtime::SlotFor(inpLoginPassword));
  v.Reference("inpRegisterUserName", runtime::SlotFor(inpRegisterUserName));
  v.Reference("inpRegisterPassword", runtime::SlotFor(inpRegisterPassword));
  v.Reference("inpRegisterCheck", runtime::SlotFor(inpRegisterCheck));
  v.Reference("inpCardName", runtime::SlotFor(inpCardName));
  v.Reference("inpCardID", runtime::SlotFor(inpCardID));
  v.Reference("imgQRCode", runtime::SlotFor(imgQRCode));
  v.Reference("txtTip", runtime::SlotFor(txtTip));
  v.Reference("txtVersion", runtime::SlotFor(txtVersion));
  v.Reference("togLoginCheck", runtime::SlotFor(togLoginCheck));
  v.Reference("togRegiserCheck", runtime::SlotFor(togRegiserCheck));
  v.Reference("goCNs", runtime::SlotFor(goCNs));
  v.Reference("goENs", runtime::SlotFor(goENs));
  v.Reference("btnClose", runtime::SlotFor(btnClose));
  v.Reference("btnLogin", runtime::SlotFor(btnLogin));
  v.Reference("btnQuickLogin", runtime::SlotFor(btnQuickLogin));
  v.Reference("btnShowRegister", runtime::SlotFor(btnShowRegister));
  v.Reference("btnFindPassword", runtime::SlotFor(btnFindPassword));
  v.Reference("btnRegister", runtime::SlotFor(btnRegister));
  v.Reference("btnRegisterBack", runtime::SlotFor(btnRegisterBack));
  v.Reference("btnFindPasswordBack", runtime::SlotFor(btnFindPasswordBack));
  v.Reference("btnBindCard", runtime::SlotFor(btnBindCard));
  v.Reference("btnTerms", runtime::SlotFor(btnTerms));
  v.Reference("btnPrivacy", runtime::SlotFor(btnPrivacy));
  v.Reference("btnAboutTerms", runtime::SlotFor(btnAboutTerms));
  v.Reference("btnAboutPrivacy", runtime::SlotFor(btnAboutPrivacy));
  v.Reference("btnFeedBack", runtime::SlotFor(btnFeedBack));
}

}  // namespace xq::core
