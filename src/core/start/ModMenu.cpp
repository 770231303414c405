/*
 * Brings the app up and then watches over it. Start fills the unset StartLinks hooks, sets the
 * language, loads the texts, creates the client and hands it two callbacks; success leads to
 * OnClientInited, which shows the start board. From then on events drive the code: a lost
 * connection starts one timed wait, and update findings arrive through UpdateListener. The update
 * methods share hasPatch: 1 once a patch is found, 2 after a pass, and 0 again just before the
 * restart.
 */
#include "core/start/ModMenu.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/links/PlayerLinks.h"
#include "core/links/StartLinks.h"
#include "core/native/NativeModule.h"
#include "core/network/ConnectDialog.h"
#include "core/network/DisconnectDialog.h"
#include "core/player/PlayerModule.h"
#include "core/start/Services.h"
#include "core/start/StartBoard.h"
#include "core/start/UpgradeOldVersion.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedFont.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/platform/UpdateManager.h"
#include "framework/rebind/TextFontReassign.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/focus/FocusManager.h"
#include "framework/ui/focus/FocusRoot.h"
#include "runtime/core/Log.h"

namespace xq::core {

using framework::LanguageEnum;
using framework::Localization;
using runtime::Log;

namespace {

// What the update manager reports, passed on to the root while it lives. The
// manager's listener tells of a patch without its description or size.
class UpdateListener final : public framework::IUpdateListener {
 public:
  UpdateListener(ModMenu* menu, runtime::OwnerToken alive)
      : menu_(menu), alive_(std::move(alive)) {}
  void OnProgress(float) override {}
  void OnMainUpdateFound() override {
    if (!alive_.expired()) menu_->OnFindMainUpdate();
  }
  void OnPatchUpdateFound() override {
    if (!alive_.expired()) menu_->OnFindPatchUpdate("", 0);
  }
  void OnDownloadFail() override {}
  void OnDownloadFinish() override {}
  void OnVerifyStart() override {}
  void OnVerifyFail() override {}
  void OnVerifySuccess() override {}
  void OnError(const std::string& error) override {
    if (!alive_.expired()) menu_->OnError(error);
  }

 private:
  // A plain pointer, so each use is guarded by alive_: the update manager shares ownership of the
  // listener and may still call it after the menu has gone.
  ModMenu* menu_;
  runtime::OwnerToken alive_;
};

// %g keeps six significant digits and drops trailing zeros: 12.5 gives "12.5", 1500000 gives
// "1.5e+06", and the 0 from UpdateListener gives "0".
std::string SizeText(float size) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(size));
  return text;
}

}  // namespace

// The listener and timer handles stay 0 in a copy, so its OnDestroy cannot remove the original's
// listener or cancel its timer.
ModMenu::ModMenu(const ModMenu& o)
    : ComponentOf(o), hasPatch(o.hasPatch), isShowDisconnect(o.isShowDisconnect) {}

void ModMenu::Awake() {
  ComponentOf::Awake();
  framework::AppStacks::SetMenu(this);
}

void ModMenu::Start() {
  StartLinks& links = StartLinks::Ins();
  // The core's own answers where the app has not put others.
  if (!links.NeedMergeAccount)
    links.NeedMergeAccount = [] { return UpgradeOldVersion::NeedMergeAccount(); };
  if (!links.LoginOut)
    links.LoginOut = [] {
      // With no client or no player module yet, the answer is "not logged out".
      Client* c = Client::Ins();
      return c && c->Player && c->Player->LoginOut;
    };
  // Requests that need a login go through the connect dialog first.
  if (!PlayerLinks::Ins().ShowConnectDialog)
    PlayerLinks::Ins().ShowConnectDialog = [](std::function<void()> then) {
      ConnectDialog::Show(std::move(then));
    };
  // The language is set before the text tables load, and the dictionary is emptied first so that
  // entries of an earlier run do not linger.
  LanguageEnum lang = Localization::ReadStartLanguage();
  Localization::Init(lang);
  framework::LocalizedDict::Ins().UnLoad();
  framework::LString::Load_UIPrefabText();
  framework::LString::Load_ClientScriptText();
  framework::LString::Load_RuvelText();
  // English and Vietnamese labels trade the Chinese display fonts for the
  // platform's own; the other languages load each font by its path.
  framework::TextFontReassign::onFontReq = framework::LocalizedFont::ForLanguage(lang);

  Client* client = Client::Create(links.Factories ? links.Factories() : CoreModules({}));
  if (!client) {
    Log::Error("ModMenu: the client cannot be created");
    return;
  }
  // TV mode comes from the client's Config, so this must follow Client::Create; without a Config
  // it is off. In that case a focus manager is switched off only if one already exists.
  const bool tv = client->Config && client->Config->TVMode;
  framework::FocusManager::TVMode = tv;
  if (tv)
    framework::FocusManager::Ins().SetEnable(true);
  else if (auto* focus = framework::FocusManager::Existing())
    focus->SetEnable(false);
  framework::UpdateManager::Ins().Init(client->Config ? client->Config->VersionCode : 0, false);

  // Both callbacks hold the token, because start-up may end after this scene has gone.
  runtime::OwnerToken alive = Token();
  client->Init(
      [this, alive] {
        if (!alive.expired()) OnClientInited();
      },
      [alive](const std::string&) {
        // Start-up cannot go on (the reason is logged): the player is told
        // and can only leave.
        if (alive.expired()) return;
        framework::CommonDialog::Alert(framework::LocalizedUtil::t("MOD_MENU_START_FAILED"),
                                       [] { StartLinks::Run(StartLinks::Ins().QuitApp); });
      });
  if (links.EvtDisconnect)
    disconnectListener_ = links.EvtDisconnect->Register(
        [this](const ClientEvent&, const EventArgs&) { OnDisconnect(); }, alive);
}

// Clears the handles and the waiting flag after use, so nothing refers to a removed listener or a
// cancelled timer; the base class is torn down last.
void ModMenu::OnDestroy() {
  if (disconnectListener_ && StartLinks::Ins().EvtDisconnect)
    StartLinks::Ins().EvtDisconnect->Remove(disconnectListener_);
  disconnectListener_ = 0;
  if (disconnectTimer_) runtime::FrameLoop::Ins().Cancel(disconnectTimer_);
  disconnectTimer_ = 0;
  isShowDisconnect = false;
  framework::LocalizedDict::Ins().UnLoad();
  ComponentOf::OnDestroy();
}

void ModMenu::OnClientInited() {
  StartLinks& links = StartLinks::Ins();
  // The Upgrade hook runs before the board is shown, because the board may begin a login as soon
  // as it appears. The merge question comes last and so opens after the board.
  StartLinks::Run(links.Upgrade);
  if (loading) runtime::GameObject::Destroy(loading.get());
  loading.reset();
  Services::LoadServices();
  StartBoard::Show();
  CheckUpdateIfNeed();
  if (StartLinks::Ask(links.NeedMergeAccount, false)) {
    framework::CommonDialog::Confirm(
        framework::LocalizedUtil::t("confirm_merge"),
        [] {
          if (StartLinks::Ins().LoginGame) StartLinks::Ins().LoginGame(true);
        },
        [] { UpgradeOldVersion::DeclineMerge(); });
  }
}

void ModMenu::Back(bool destroy) {
  // A step back needs a second page, or a second group on the only page. One page with one group
  // is the bottom of the stack: the call is logged and nothing closes.
  const auto& pages = Pages();
  const bool canBack = pages.size() > 1 || (!pages.empty() && pages.back()->groups.size() > 1);
  if (!canBack) {
    Log::Error(kNothingToBack);
    return;
  }
  ComponentOf::Back(destroy);
}

void ModMenu::OnUIGroupCreated(framework::UIGroup& group) {
  if (framework::FocusManager::TVMode) framework::FocusRoot::AddToGroup(group);
}

void ModMenu::OnDisconnect() {
  // Further events during the wait are ignored and do not extend it: losses at 0 s and 6 s still
  // give one check at 10 s.
  if (isShowDisconnect) return;
  isShowDisconnect = true;
  disconnectTimer_ = runtime::FrameLoop::Ins().After(
      kDisconnectWait,
      [this] {
        // Cleared before the check, so that the next lost connection can start a new wait whatever
        // the outcome here. A player who is logged in again, or who logged out, sees no dialog.
        disconnectTimer_ = 0;
        isShowDisconnect = false;
        const StartLinks& links = StartLinks::Ins();
        if (!StartLinks::Ask(links.IsLogin, false) && !StartLinks::Ask(links.LoginOut, false))
          DisconnectDialog::Show();
      },
      Token());
}

void ModMenu::CheckUpdateIfNeed() {
  // With passUpdateTime at 0 the difference is far above the limit, so the first check goes ahead.
  // After a pass at time T, checks are skipped up to and including T + 10800, three hours.
  if (framework::TimeUtil::Timestamp() - passUpdateTime <= kUpdateHold) return;
  Client* client = Client::Ins();
  auto data = json::JObject::New();
  data->Add("appId", client && client->Config ? client->Config->OrrinAppID : std::string());
  data->Add("pkgType", NativeModule::GetPkgType());
  data->Add("udid", NativeModule::GetDeviceID());
  // Updates are switched off at start-up, so the manager returns at once.
  framework::UpdateManager::Ins().CheckUpdate(framework::OrrinCenter::CheckUpdateURL(), data,
                                              std::make_shared<UpdateListener>(this, Token()));
}

void ModMenu::RestartIfUpdate() {
  // Both conditions are needed: a patch that has been through a pass, and the main board on
  // screen. A call that comes too early changes nothing, so it can be repeated later.
  if (hasPatch == 2 && StartLinks::Ask(StartLinks::Ins().InMainBoard, false)) {
    hasPatch = 0;
    Client::RestartGame();
  }
}

void ModMenu::OnPassUpdate() {
  passUpdateTime = framework::TimeUtil::Timestamp();
  // Only a found patch moves on, from 1 to 2; with no patch the value stays 0 and the call below
  // does nothing.
  if (hasPatch == 1) hasPatch = 2;
  RestartIfUpdate();
}

void ModMenu::OnFindMainUpdate() { framework::UpdateManager::Ins().GoToMainUpdate(); }

void ModMenu::OnFindPatchUpdate(const std::string& info, float size) {
  Log::Info("Find patch: " + info + ", " + SizeText(size));
  // Set before the download is requested, so that a pass arriving during that call already finds
  // the patch marked.
  hasPatch = 1;
  framework::UpdateManager::Ins().GotoPatchUpdate();
}

void ModMenu::OnError(const std::string& error) { Log::Error("热更新出错: " + error); }

void ModMenu::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("loading", runtime::SlotFor(loading));
}

}  // namespace xq::core
