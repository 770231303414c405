#include "core/start/UpgradeOldVersion.h"

#include <charconv>
#include <memory>
#include <utility>

#include "core/client/Client.h"
#include "core/items/ItemModule.h"
#include "core/links/ClientLink.h"
#include "core/links/INetworkReq.h"
#include "core/links/PlayerLinks.h"
#include "core/links/StartLinks.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCResp.h"
#include "framework/storage/CryptoUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/core/Log.h"
#include "runtime/crypto/Base64.h"
#include "runtime/prefs/PlayerPrefs.h"

namespace xq::core {

using framework::LocalizedUtil;
using framework::PlayerPrefsAES;
using framework::RPCResp;
using runtime::Log;
using runtime::PlayerPrefs;

namespace {

// The stored form: Base64 of the prefix followed by the value.
std::string Encode(std::string_view value) {
  return runtime::Base64Encode(std::string(UpgradeOldVersion::KEY_SAVE_CODE) + std::string(value));
}

std::string RemovePrefix(std::string text) {
  const std::string_view prefix = UpgradeOldVersion::KEY_SAVE_CODE;
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
    text.erase(at, prefix.size());
  }
  return text;
}

}  // namespace

std::string UpgradeOldVersion::HashedKey(std::string_view key) {
  return framework::MD5Util::GetMD5(key);
}

std::string UpgradeOldVersion::GetString(std::string_view key, std::string_view def) {
  std::string hashed = HashedKey(key);
  std::string stored = PlayerPrefs::HasKey(hashed) ? PlayerPrefs::GetString(hashed) : Encode(def);
  auto bytes = runtime::Base64Decode(stored);
  if (!bytes) return std::string(def);
  return RemovePrefix(std::move(*bytes));
}

int UpgradeOldVersion::GetInt(std::string_view key, int def) {
  std::string text = GetString(key, std::to_string(def));
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return def;
  return value;
}

bool UpgradeOldVersion::HasOldVersion() { return PlayerPrefs::HasKey(HashedKey("localUdid")); }

int UpgradeOldVersion::PassedLevels() {
  int count = 0;
  // Every level up to the bound passed counts as all of them.
  while (count < kMaxLevels && GetInt("playover" + std::to_string(count), -1) > 0) ++count;
  return count;
}

json::JObjectPtr UpgradeOldVersion::ChapterProgress(int count) {
  if (count <= 0) return nullptr;
  auto progress = json::JObject::New();
  int full = count / kLevelsPerChapter;
  for (int chapter = 2; chapter <= full + 1; ++chapter) {
    progress->Set(std::to_string(chapter), kLevelsPerChapter);
  }
  progress->Set(std::to_string(full + 2), count % kLevelsPerChapter);
  return progress;
}

void UpgradeOldVersion::Upgrade(PlayerModule& player, std::function<void()> onDone) {
  auto finish = [onDone = std::move(onDone)] {
    if (onDone) onDone();
  };
  if (!HasOldVersion() || PlayerPrefsAES::GetBool(kOldImport, false)) {
    finish();
    return;
  }
  Log::Info("开始导入旧版本");

  // Endgame progress: the larger of the two per chapter, then uploaded.
  int count = PassedLevels();
  Log::Info("旧版本残局闯关数 " + std::to_string(count));
  if (json::JObjectPtr imported = ChapterProgress(count)) {
    for (const auto& member : *imported) {
      std::string chapter(member->Name());
      auto have = player.UnlockedEndGame->Item(chapter);
      int value = member->AsInt();
      if (have && have->OptInt(0) >= value) continue;
      player.UnlockedEndGame->Set(chapter, value);
    }
    player.UploadEndGame();
  }

  // Nickname: only a new account takes it, through its nickname dialog (the
  // login reply sets the server's name on any other).
  std::string name = GetString("localNickName", "");
  Log::Info("旧版本昵称 " + name);
  const auto& offer = StartLinks::Ins().OfferChangeNick;
  if (!name.empty() && player.NewAccount && offer) offer(name);

  // Coins: the import is done once the server has answered.
  int coins = GetInt("coinsnum", 0);
  Log::Info("旧版本金币 " + std::to_string(coins));
  if (coins <= 0) {
    PlayerPrefsAES::SetBool(kOldImport, true);
    finish();
    return;
  }
  auto param = json::JObject::New();
  param->Add("amount", coins);
  INetworkReq::Current().Req(
      "User.GetAdCoinReward", param, true,
      [coins, finish](const RPCResp& resp) {
        if (resp.IsNetErr) {
          Log::Warning("旧版本金币导入未送达，下次登录再试");
          finish();
          return;
        }
        if (resp.Success()) {
          Client* client = Client::Ins();
          if (client && client->Item && resp.Ret) client->Item->SetAmount(*resp.Ret);
          PlayerLinks::ShowTip(LocalizedUtil::t("Get_Some_Money", {coins}));
        } else {
          Log::Warning("旧版本金币导入被拒绝: " + resp.Error.value_or(""));
        }
        PlayerPrefsAES::SetBool(kOldImport, true);
        finish();
      },
      false, true);
}

bool UpgradeOldVersion::NeedMergeAccount() {
  return HasOldVersion() && !PlayerPrefsAES::GetBool(kOldAccountImport, false);
}

void UpgradeOldVersion::DeclineMerge() {
  PlayerPrefsAES::SetBool(kOldAccountImport, true);
  PlayerPrefs::DeleteKey(HashedKey("localPassword"));
}

void UpgradeOldVersion::MergeAccount(PlayerModule& player, std::function<void(bool)> onDone) {
  auto finish = [onDone = std::move(onDone)](bool ok) {
    if (onDone) onDone(ok);
  };
  if (!NeedMergeAccount()) {
    finish(true);
    return;
  }
  std::string account = Account();
  std::string password = Password();
  auto param = json::JObject::New();
  if (account.empty() || password.empty()) {
    param->Add("udid", GetString("localUdid"));
  } else {
    param->Add("account", account);
    param->Add("pwd", password);
  }
  Log::Info("开始合并账号" + account);
  PlayerModule* p = &player;
  INetworkReq::Current().Req(
      "User.Merge", param, true,
      [p, account, finish](const RPCResp& resp) {
        // The player module belongs to the client; a reply after that client
        // has gone is dropped.
        if (Client* c = Client::Ins(); c && c->Player && c->Player != p) return;
        if (!resp.Success()) {
          // Kept: the merge is tried again after the next login.
          finish(false);
          return;
        }
        Log::Info("合并成功" + account);
        PlayerLinks::ShowTip(LocalizedUtil::t("USER_RETURN_DIALOG_ON_BIND_CLICK_2"));
        json::JObjectPtr ret = resp.Ret ? resp.Ret->OptObject() : nullptr;
        if (!ret) ret = json::JObject::New();
        if (const auto& me = p->Me()) {
          auto rScore = ret->Item("rScore");
          me->RScore = rScore ? rScore->OptInt(0) : 0;
          if (auto name = ret->Item("name"); name && name->IsString()) me->Name = name->AsString();
          auto nScore = ret->Item("nScore");
          me->NScore = nScore ? nScore->OptInt(0) : 0;
        }
        if (auto endGame = ret->Item("endGame"); endGame && endGame->IsObject()) {
          p->UnlockedEndGame = endGame->AsObject();
        }
        p->UploadEndGame();
        p->SaveMyInfo();
        PlayerPrefsAES::SetBool(kOldAccountImport, true);
        // The old password is of no further use once merged.
        PlayerPrefs::DeleteKey(HashedKey("localPassword"));
        finish(true);
      },
      false, true);
}

void UpgradeOldVersion::UpgradeAtStart(PlayerModule& player) {
  if (!HasOldVersion() || PlayerPrefsAES::GetBool(kOldImport, false)) return;
  if (!ClientLink::LoggedIn()) {
    Log::Info("旧版本数据在登录后导入");
    return;
  }
  if (running_) return;
  running_ = true;
  const int run = ++run_;
  Upgrade(player, [run] {
    if (run == run_) running_ = false;
  });
}

void UpgradeOldVersion::OnLoginApplied(PlayerModule& player) {
  // A login that comes while the previous one's import is still waiting for
  // the server sends nothing more: the coins must not be asked for twice.
  if (running_) return;
  running_ = true;
  const int run = ++run_;
  // Only this run's end clears the mark: a late answer of a run that
  // ForgetRun dropped leaves a later run alone.
  auto end = [run](bool) {
    if (run == run_) running_ = false;
  };
  PlayerModule* p = &player;
  Upgrade(player, [p, end] { MergeAccount(*p, end); });
}

void UpgradeOldVersion::ForgetRun() {
  running_ = false;
  ++run_;
}

}  // namespace xq::core
