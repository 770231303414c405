// The screen gallery: draws every screen and dialog built so far, headless,
// with sample data, in Chinese and English, at the phone, tall-phone and
// television sizes, and writes one PNG each into the folder it is given.
// With --check it fails when a screen did not load or anything logged an
// error while it was drawn, and then reads every picture back and fails when
// one is missing or of one colour. The assets are found from the executable,
// as the app finds them; nothing reaches the network (the modules that talk
// to the services are stand-ins).
//
// usage: gallery [--check] FOLDER

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActivityShots.h"
#include "BoardModeShots.h"
#include "BoardPartShots.h"
#include "EndGameChapterShots.h"
#include "EndGameRankShots.h"
#include "EndOfGameShots.h"
#include "MainBoardShots.h"
#include "MallShots.h"
#include "OnlineDeskShots.h"
#include "OnlineLobbyShots.h"
#include "OnlineResultShots.h"
#include "RankShots.h"
#include "SettingsShots.h"
#include "VipShots.h"
#include "assembly/ClientAssembly.h"
#include "board/CChess.h"
#include "board/CChessRecord.h"
#include "board/GameInfo.h"
#include "common/ToolAssets.h"
#include "core/ads/AdsModule.h"
#include "core/ads/RuvelAdDialog.h"
#include "core/ads/RuvelAdInfo.h"
#include "core/ads/RuvelAds.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/client/StandInModule.h"
#include "core/links/StartLinks.h"
#include "core/login/RVPassUI.h"
#include "core/network/ConnectDialog.h"
#include "core/network/DisconnectDialog.h"
#include "core/start/MenuScene.h"
#include "core/start/ModMenu.h"
#include "core/start/StartBoard.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/dialogs/BigCommonDialog.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/dialogs/QRCodeDialog.h"
#include "framework/ui/dialogs/WaitTip.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalSelectBoard.h"
#include "json/JToken.h"
#include "lobby/friends/BattleDialog.h"
#include "lobby/main/MainBoard.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "lobby/settings/AgeReminderDialog.h"
#include "runtime/core/Clock.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/host/DesktopHost.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/res/Asset.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Scene.h"
#include "shop/mall/MallBoard.h"

// In sanitizer builds: libraries that SDL loads keep some allocations until
// the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libasound.so\nleak:libGLX_mesa.so\n";
}

namespace {

using namespace xq;
namespace fs = std::filesystem;

struct Size {
  int w, h;
};
const Size kSizes[] = {{720, 1280}, {1080, 2400}, {1920, 1080}};
const char* const kLanguages[] = {"zh", "en"};

// One picture: how to open it on the menu stack and how to close it again.
struct Shot {
  const char* name;
  std::function<void(bool zh)> open;
  std::function<void()> close;
};

// A move from file and rank to file and rank (files a..i as 0..8, ranks 0..9
// from red's side), in the board's square numbering.
int Move(int fromFile, int fromRank, int toFile, int toRank) {
  auto sq = [](int file, int rank) { return (12 - rank) * 16 + 3 + file; };
  return sq(fromFile, fromRank) + 256 * sq(toFile, toRank);
}

void BackOne() {
  if (core::ModMenu* m = core::ModMenu::Ins()) m->Back(true);
}

// A house ad's picture drawn here, PNG-encoded as a download would bring it:
// an evening sky over a board with a few pieces.
runtime::AssetPtr SampleAdPicture() {
  const int w = 640, h = 360;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<uint32_t*>(s->pixels);
  const int pitch = s->pitch / 4;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      px[y * pitch + x] = SDL_MapRGB(s->format, static_cast<Uint8>(40 + y * 150 / h),
                                     static_cast<Uint8>(60 + y * 80 / h), 140);
  SDL_Rect board{170, 60, 300, 270};
  SDL_FillRect(s, &board, SDL_MapRGB(s->format, 236, 200, 130));
  for (int i = 0; i < 9; i++) {
    SDL_Rect line{190 + i * 32, 80, 3, 230};
    SDL_FillRect(s, &line, SDL_MapRGB(s->format, 120, 70, 30));
  }
  for (int i = 0; i < 8; i++) {
    SDL_Rect line{190, 80 + i * 32, 259, 3};
    SDL_FillRect(s, &line, SDL_MapRGB(s->format, 120, 70, 30));
  }
  const struct {
    int x, y;
    bool red;
  } pieces[] = {{222, 112, true}, {318, 176, false}, {382, 240, true}, {286, 272, false}};
  for (const auto& p : pieces)
    for (int y = -15; y <= 15; y++)
      for (int x = -15; x <= 15; x++)
        if (x * x + y * y <= 225)
          px[(p.y + y) * pitch + p.x + x] =
              p.red ? SDL_MapRGB(s->format, 200, 40, 30) : SDL_MapRGB(s->format, 30, 30, 30);
  std::string bytes(static_cast<size_t>(w) * h * 4 + 4096, '\0');
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  const bool saved = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
  bytes.resize(saved ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (!saved) return nullptr;
  return std::make_shared<runtime::Asset>(runtime::AssetType::Picture, "gallery/ad", "",
                                          std::move(bytes));
}

// Where the gallery's house-ad client fetches from: nowhere, and no network.
constexpr const char* kNoAdService = "file:///nonexistent/house-ads";

// The house-ad dialog over the current screen with a sample ad of the type
// (1 install, 2 view); `backShown`: as it looks once its back button came.
void ShowHouseAd(int type, bool backShown) {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Ads || !c->Config) return;
  if (!c->Ads->GetRuvelAds()) {
    // The house-ad client exists in television builds only; its first fetch
    // reads a file that is not there (no socket is opened) and fails, which
    // keeps the sample ad below.
    core::RuvelAds::SetBaseUrl(kNoAdService);
    c->Config->TVMode = true;
    c->Ads->Ready();
    c->Config->TVMode = false;
  }
  if (!c->Ads->GetRuvelAds()) return;
  auto info = std::make_shared<core::RuvelAdInfo>(
      *json::JObject::Parse(R"({"id":1,"type":)" + std::to_string(type) +
                            R"(,"url":"https://example.com/app","img":"","rewarded":false})"));
  info->ADTexture = SampleAdPicture();
  info->MergeQRCode();
  c->Ads->GetRuvelAds()->AdInfo = info;
  core::RuvelAdDialog::Show(nullptr);
  core::ModMenu* menu = core::ModMenu::Ins();
  if (!backShown || !menu || !menu->TopGroup()) return;
  for (const auto& item : menu->TopGroup()->items)
    if (auto* d = item.Instance ? item.Instance->GetComponent<core::RuvelAdDialog>() : nullptr)
      if (d->btnBack) d->btnBack->gameObject().SetActive(true);
}

std::vector<Shot> Shots() {
  using framework::LocalizedUtil;
  std::vector<Shot> shots = {
      {"StartBoard", [](bool) {}, [] {}},
      {"ConnectDialog", [](bool) { core::ConnectDialog::Show(nullptr); }, BackOne},
      {"DisconnectDialog", [](bool) { core::DisconnectDialog::Show(); },
       [] {
         BackOne();
         core::DisconnectDialog::shown = false;
       }},
      {"QuitQuestion",
       [](bool) {
         framework::CommonDialog::Confirm(LocalizedUtil::t("Quit_Game"), nullptr, nullptr);
       },
       BackOne},
      {"Alert",
       [](bool zh) {
         framework::CommonDialog::Alert(zh ? "网络不稳定，请稍后再试。"
                                           : "The network is unsteady; please try again later.");
       },
       BackOne},
      {"BigCommonDialog", [](bool) { framework::BigCommonDialog::Show(true, nullptr); }, BackOne},
      {"QRCodeDialog",
       [](bool) { framework::QRCodeDialog::Show("https://account.example.org/ucenter/user"); },
       BackOne},
      {"CommonTip",
       [](bool zh) { framework::CommonTip::Show(zh ? "网络连接已恢复" : "Connected again"); },
       [] {}},
      {"WaitTip", [](bool) { framework::WaitTip::Show(false); },
       [] { framework::WaitTip::Hide(); }},
      {"AgeReminderDialog", [](bool) { lobby::AgeReminderDialog::Show(); }, BackOne},
      {"ChangeNickDialog",
       [](bool) { lobby::ChangeNickDialog::Show(core::StartLinks::Ins().PlayerName()); }, BackOne},
      {"LocalSelectBoard", [](bool) { game::LocalSelectBoard::Show(); }, BackOne},
      {"GameBoard", [](bool) { game::GameBoard::Show(board::GameInfo::LocalPvp()); }, BackOne},
      {"GameBoardMidGame",
       [](bool) {
         // Both central cannons, then red's cannon takes the centre pawn with check.
         game::GameBoard::Show(
             board::GameInfo::LocalPvp(), nullptr,
             std::vector<int>{Move(7, 2, 4, 2), Move(7, 7, 4, 7), Move(4, 2, 4, 6)});
       },
       BackOne},
      {"GameBoardFlipped",
       [](bool) {
         // The player on black against the engine: the board is seen from
         // black's side, and after red's cannon and both horses it is black's turn.
         framework::PlayerPrefsAES::SetBool("AiFirst", true);
         core::PlayerInfo opponent;
         opponent.ID = -1;
         opponent.Name = LocalizedUtil::t("LOCAL_SELECT_BOARD_1");
         board::GameInfo info = board::GameInfo::LocalAi(3, opponent);
         info.MyPlayer.Name = core::StartLinks::Ins().PlayerName();
         framework::PlayerPrefsAES::SetBool("AiFirst", false);
         game::GameBoard::Show(
             info, nullptr, std::vector<int>{Move(7, 2, 4, 2), Move(7, 9, 6, 7), Move(7, 0, 6, 2)});
       },
       BackOne},
      {"GameBoardVerdict",
       [](bool) {
         // Red's rook closes the back rank: mate, and the verdict shows.
         core::PlayerInfo opponent;
         opponent.ID = -1;
         opponent.Name = LocalizedUtil::t("LOCAL_SELECT_BOARD");
         board::GameInfo info = board::GameInfo::LocalAi(1, opponent);
         info.Record = std::make_shared<board::CChessRecord>(
             "3k2b1r/1R2a4/7n1/2p3p1p/4P4/9/2P3P1P/1cN4C1/9/R2AKAB2 w", std::nullopt,
             engine::GameResult::None, engine::SIDE_NONE);
         info.MyPlayer.Name = core::StartLinks::Ins().PlayerName();
         game::GameBoard::Show(info);
         const int mate = Move(0, 0, 0, 9);
         if (board::CChess* chess = board::CChess::Ins())
           chess->AddMove(mate & 255, mate >> 8, false);
       },
       BackOne},
      {"GameBoardClocks",
       [](bool zh) {
         // An online game as the server's start leaves it, a few moves in:
         // both seats show their clocks, red's running.
         board::GameInfo info = board::GameInfo::OnlinePvp(engine::OnlineGameMode::Friend);
         info.MySide = 0;
         info.AiDepth1 = -1;
         info.MyPlayer.Name = core::StartLinks::Ins().PlayerName();
         info.OppPlayer.ID = 100002;
         info.OppPlayer.Name = zh ? "江边客" : "Riverside";
         game::GameBoard::Show(info);
         if (board::CChess* chess = board::CChess::Ins())
           chess->StartGame(info, std::vector<int>{Move(7, 2, 4, 2), Move(7, 9, 6, 7)});
       },
       BackOne},
      {"BattleDialog",
       [](bool zh) {
         json::JObjectPtr user = json::JObject::New();
         user->Add("id", 100002);
         user->Add("name", zh ? "江边客" : "Riverside");
         json::JObjectPtr invite = json::JObject::New();
         invite->Add("friend", true);
         invite->Put("user", user);
         invite->Add("desk", 7);
         lobby::BattleDialog::Show(invite);
       },
       BackOne},
      // The account screen, one picture per panel.
      {"RVPassLogin",
       [](bool) { core::RVPassUI::Show("", nullptr, core::RVPassUIType::Login, {}); }, BackOne},
      {"RVPassRegister",
       [](bool) {
         core::RVPassUI* shown = nullptr;
         core::RVPassUI::Show("", nullptr, core::RVPassUIType::Login,
                              [&shown](core::RVPassUI* ui) { shown = ui; });
         if (shown) shown->ShowRegister();
       },
       BackOne},
      {"RVPassFindPassword",
       [](bool) {
         core::RVPassUI* shown = nullptr;
         core::RVPassUI::Show("", nullptr, core::RVPassUIType::Login,
                              [&shown](core::RVPassUI* ui) { shown = ui; });
         if (shown) shown->ShowFindPassword();
       },
       BackOne},
      {"RVPassBindCard",
       [](bool) { core::RVPassUI::Show("", nullptr, core::RVPassUIType::BindCard, {}); }, BackOne},
      {"RVPassAbout",
       [](bool) { core::RVPassUI::Show("", nullptr, core::RVPassUIType::About, {}); }, BackOne},
      {"RuvelAdDialog", [](bool) { ShowHouseAd(1, true); }, BackOne},
      {"RuvelAdDialogView", [](bool) { ShowHouseAd(2, false); }, BackOne},
  };
  for (const auto& p : gallery::BoardPartShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::BoardModeShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::EndGameRankShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::EndGameChapterShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::RankShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::EndOfGameShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::OnlineDeskShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::OnlineResultShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::ActivityShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::OnlineLobbyShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::SettingsShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::MallShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::VipShots()) shots.push_back({p.name, p.open, p.close});
  for (const auto& p : gallery::MainBoardShots()) shots.push_back({p.name, p.open, p.close});
  return shots;
}

// Sample data in place of the player and network modules: a player who
// logged out by choice, so the start board stays as it is. The modules that
// would reach the game server or the platform service are stand-ins.
void UseSampleData(bool zh) {
  core::StartLinks& l = core::StartLinks::Ins();
  l.Factories = [] {
    core::ModuleFactories f = core::CoreModules({});
    for (auto& m : f)
      if (m.field == "Native" || m.field == "Network" || m.field == "Analytcs")
        m.make = [] { return std::make_unique<core::StandInModule>(); };
    return f;
  };
  l.IsLogin = [] { return false; };
  l.LoginOut = [] { return true; };
  l.PlayerName = [zh] { return std::string(zh ? "楚河汉界" : "RiverBank"); };
  l.PlayerCoins = [] { return int64_t{128800}; };
}

void Step(runtime::TestClock& clock, int frames) {
  for (int i = 0; i < frames; i++) {
    clock.Advance(1.0 / 60);
    runtime::FrameLoop::Ins().Frame(1.0 / 60);
  }
}

// The error lines logged while a picture was made, and the pictures that
// had any: a screen that did not load logs why.
struct ErrorCount {
  int total = 0;
  std::vector<std::string> where;
};

// The top screen group of the menu stack, by identity, to see that a
// screen's opening changed what is shown.
const void* TopGroup() {
  core::ModMenu* m = core::ModMenu::Ins();
  return m ? static_cast<const void*>(m->TopGroup()) : nullptr;
}

// Every shot opens a screen group of its own on the menu stack but the start
// board (already there), the tips (they have their own stack) and the strip
// of board parts (drawn on the scene itself).
bool OpensAGroup(const char* shot) {
  for (const char* other : {"StartBoard", "CommonTip", "WaitTip", "BoardStrip", "RankStrip"})
    if (std::strcmp(shot, other) == 0) return false;
  return true;
}

bool DrawAll(const fs::path& folder, std::vector<fs::path>& written, ErrorCount& errors) {
  bool ok = true;
  for (const char* lang : kLanguages) {
    const bool zh = std::strcmp(lang, "zh") == 0;
    for (const Size& size : kSizes) {
      auto clock = std::make_shared<runtime::TestClock>();
      runtime::FrameLoop::Reset(clock);
      auto backend = runtime::SdlRenderBackend::CreateOffscreen(size.w, size.h);
      if (!backend) {
        std::fprintf(stderr, "gallery: no offscreen surface\n");
        return false;
      }
      runtime::SdlRenderBackend* raw = backend.get();
      framework::UiTextures::SetUploader(
          [raw](int w, int h, const std::vector<runtime::Color32>& px) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<runtime::Color32*>(px.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
            runtime::TextureRef t = raw->AddTexture(s);
            SDL_FreeSurface(s);
            return t;
          });
      runtime::Scene::Reset().SetBackend(raw);
      runtime::PlayerPrefs::DeleteAll();
      framework::PlayerPrefsAES::SetString("lang", lang);
      UseSampleData(zh);
      core::MenuScene::Build(size.w > size.h);
      Step(*clock, 3);
      if (core::Client::Ins() && core::Client::Ins()->Config)
        core::Client::Ins()->Config->SupportAge = true;
      if (core::StartBoard* b =
              core::StartBoard::Group && !core::StartBoard::Group->items.empty()
                  ? core::StartBoard::Group->items[0].Instance->GetComponent<core::StartBoard>()
                  : nullptr)
        b->SetAgeBtnShow(*core::Client::Ins()->Config);
      if (core::ModMenu::Ins() == nullptr || TopGroup() == nullptr) {
        std::fprintf(stderr, "gallery: the menu scene did not start (%s, %dx%d)\n", lang, size.w,
                     size.h);
        errors.where.push_back(std::string("start ") + lang);
        ok = false;
      }
      for (const Shot& shot : Shots()) {
        const void* before = TopGroup();
        const int errorsBefore = errors.total;
        shot.open(zh);
        Step(*clock, 30);  // past the fade-ins
        fs::path file = folder / (std::string(shot.name) + "_" + lang + "_" +
                                  std::to_string(size.w) + "x" + std::to_string(size.h) + ".png");
        const bool opened = !OpensAGroup(shot.name) || TopGroup() != before;
        if (!opened) {
          std::fprintf(stderr, "gallery: %s did not open\n", file.filename().c_str());
          errors.total++;
        }
        if (errors.total != errorsBefore) errors.where.push_back(file.filename().string());
        if (!raw->SavePng(file.string())) {
          std::fprintf(stderr, "gallery: cannot write %s\n", file.c_str());
          ok = false;
        }
        written.push_back(file);
        shot.close();
        Step(*clock, 2);
      }
      runtime::Scene::Ins().SetBackend(nullptr);
      runtime::Scene::Reset();
      core::Client::Destroy();
      framework::UiTextures::SetUploader(nullptr);
    }
  }
  return ok;
}

// A picture that exists and has more than one colour.
bool Check(const fs::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    std::fprintf(stderr, "gallery: %s is missing or unreadable\n", file.c_str());
    return false;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return false;
  const auto* px = static_cast<const uint8_t*>(s->pixels);
  const uint32_t first = *reinterpret_cast<const uint32_t*>(px);
  bool varied = false;
  for (int y = 0; y < s->h && !varied; y++) {
    const auto* row = reinterpret_cast<const uint32_t*>(px + y * s->pitch);
    for (int x = 0; x < s->w; x++)
      if (row[x] != first) {
        varied = true;
        break;
      }
  }
  SDL_FreeSurface(s);
  if (!varied) std::fprintf(stderr, "gallery: %s is of one colour\n", file.c_str());
  return varied;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  ErrorCount errors;
  std::string folder;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--check") == 0)
      check = true;
    else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("usage: gallery [--check] FOLDER\n");
      return 0;
    } else if (folder.empty())
      folder = argv[i];
    else {
      std::fprintf(stderr, "gallery: unexpected argument %s\n", argv[i]);
      return 2;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: gallery [--check] FOLDER\n");
    return 2;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "gallery: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "gallery: SDL cannot start: %s\n", SDL_GetError());
    return 1;
  }
  runtime::Log::SetMinLevel(runtime::LogLevel::Error);
  // Every error counts but the house-ad client's planned failed fetch.
  runtime::Log::AddSink([&errors](runtime::LogLevel level, const std::string& text) {
    if (level >= runtime::LogLevel::Error && text.find(kNoAdService) == std::string::npos &&
        text.rfind("[RuvelAds] request failed", 0) != 0)
      errors.total++;
  });
  // The host answers as the desktop's does, with its default answers (no
  // answers file).
  runtime::DesktopHostOptions hostOptions;
  auto host = std::make_shared<runtime::DesktopHost>(hostOptions);
  runtime::InstallHost(host);
  const std::string assets = tools::FindToolAssets(XQ_BUILD_TREE_ASSETS);
  if (assets.empty()) {
    std::fprintf(stderr, "gallery: cannot find the assets folder from the executable\n");
    SDL_Quit();
    return 1;
  }
  runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
  paths.assetsDir = assets;
  paths.streamingAssetsDir = assets + "/StreamingAssets";
  runtime::ResManager::Reset(paths);
  runtime::ScopedMemoryPrefs prefs;
  runtime::UseResourceSpriteSheets();
  // The app's screens over the core's own modules; each drawing replaces the
  // player and network modules with sample data, on a scene of its own.
  assembly::ClientParts parts;
  parts.neighbourModules = false;
  parts.audio = false;
  parts.followSceneLoads = false;
  assembly::Assemble(parts);

  std::vector<fs::path> written;
  bool ok = DrawAll(folder, written, errors);
  if (check) {
    for (const fs::path& f : written) ok = Check(f) && ok;
    if (errors.total > 0) {
      std::fprintf(stderr, "gallery: %d errors logged, in %zu pictures; the first: %s\n",
                   errors.total, errors.where.size(),
                   errors.where.empty() ? "?" : errors.where.front().c_str());
      ok = false;
    }
  }
  std::printf("gallery: %zu pictures in %s\n", written.size(), folder.c_str());
  assembly::Disassemble();
  SDL_Quit();
  return ok ? 0 : 1;
}
