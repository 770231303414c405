/*
 * Builds the endgame pictures on made-up data: opening one puts a fresh Sample behind the network,
 * the daily seams and the model, then shows the game's own screens. Use does that wiring, and
 * Chapters, Map and Result each call it before their first Show. Close pops the screens first and
 * destroys the sample last, because the installed network is a raw pointer into it. One sample is
 * current at a time, so a picture has to be closed before the next one opens.
 */
#include "EndGameChapterShots.h"

#include <memory>
#include <string>

#include "board/CChessRecord.h"
#include "board/GameInfo.h"
#include "core/items/ItemInfo.h"
#include "core/links/INetworkReq.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/ui/UIMod.h"
#include "game/board/GameBoard.h"
#include "game/chapter/EndGameChapterBoard.h"
#include "game/chapter/EndGameMapBoard.h"
#include "game/daily/DailyEndGame.h"
#include "game/daily/DailyEndGameOverDialog.h"
#include "game/endgame/EndGameModel.h"
#include "json/JToken.h"

namespace xq::gallery {

namespace {

// Red to move, with king, rook and cannon all on the middle file against a king and two advisors.
// The daily query and the board under the result both use it, so the two agree.
constexpr const char* kDailyFen = "3ak4/4a4/9/9/9/9/9/4C4/4R4/4K4 w";

// Answers the daily query with a sample day at once.
class SampleDaily final : public core::INetworkReq {
 public:
  // Calls onDone before returning, so the caller has its answer without a frame passing. An action
  // other than the daily query gets a null result and the error "no sample".
  void Req(const std::string& action, json::JObjectPtr param, bool, OnDone onDone, bool,
           bool) override {
    json::JTokenPtr ret;
    if (action == "EndGame.Query") {
      json::JObjectPtr board = json::JObject::New();
      board->Add("FEN", kDailyFen);
      board->Put("moveList", json::JArray::New());
      json::JObjectPtr r = json::JObject::New();
      r->Add("day", 20);
      // The board travels as JSON text inside the outer object, not as a nested object.
      r->Add("chessboard", board->ToString());
      r->Add("dailyTotal", 3);
      r->Add("dailyTimes", 1);
      r->Add("joinCount", 1280);
      r->Add("passCount", 371);
      r->Add("localPass", 42);
      ret = r;
    }
    std::optional<std::string> error;
    if (!ret) error = "no sample";
    onDone(framework::RPCResp(framework::RPCReq::Make(1, action, std::move(param)), error, ret,
                              nullptr));
  }
  framework::RPCRouter& Router() override { return router_; }

 private:
  framework::RPCRouter router_;
};

struct Sample {
  SampleDaily network;
  game::EndGameModel model;
  core::ItemInfoPtr coins = std::make_shared<core::ItemInfo>(10, 128800, 0, -1);
  bool vip = false;
};
std::unique_ptr<Sample>& Current() {
  static std::unique_ptr<Sample> sample;
  return sample;
}

void Use(bool vip, const char* progress) {
  Current() = std::make_unique<Sample>();
  Current()->vip = vip;
  core::INetworkReq::Install(&Current()->network);
  Current()->model.Book().SetProgress(json::JObject::Parse(progress));
  game::DailyEndGameSeams& s = game::DailyEndGameSeams::Ins();
  // These lambdas look up Current() when they are called, not now, so they must be reset before
  // the sample is destroyed.
  s.Model = [] { return &Current()->model; };
  s.IsVip = [] { return Current()->vip; };
  s.Coins = [] { return Current()->coins; };
  game::EndGameChapterBoard::Register();
}

// The count must match what the picture opened: 1 for the chapter board or a map, 2 for a result
// dialog with the game board under it.
void Close(int screens) {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu())
    for (int i = 0; i < screens; ++i) menu->Back(true);
  core::INetworkReq::Install(nullptr);
  game::DailyEndGameSeams::Reset();
  game::DailyEndGameOverDialog::Links() = {};
  Current().reset();
}

void Chapters(bool vip) {
  // Chapter 1 passed, chapter 2 going, the others locked.
  Use(vip, R"({"1": 9, "2": 3})");
  game::EndGameChapterBoard::Show();
}

// The layout picks the map's edition and the number picks the chapter: 2 gives the title "Chapter
// 2", or "第2章" in Chinese.
void Map(const char* layout, int chapter, bool zh) {
  Use(false, R"({"1": 4, "2": 3})");
  const std::string title =
      zh ? "第" + std::to_string(chapter) + "章" : "Chapter " + std::to_string(chapter);
  game::EndGameMapBoard::Show(Current()->model.Book().LoadChapter(chapter), title, layout);
}

// The daily board with its final position, and the result over it, shown
// as it stands after its reveal.
void Result(bool vip, int winSide, const game::EndGameResultInfo& info) {
  Use(vip, "{}");
  game::EndGameVo& vo = Current()->model.Vo();
  vo.DailyTotal = 3;
  vo.DailyTimes = 2;
  auto record = std::make_shared<board::CChessRecord>(kDailyFen, std::vector<int>{},
                                                      engine::GameResult::Mate, engine::SIDE_RED);
  game::GameBoard::Show(board::GameInfo::DailyEndGame(record, false));
  game::DailyEndGameOverDialog::Show(50, engine::GameMode::DailyEndGame, winSide,
                                     372000000.f / 1000, info);
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  framework::UIGroup* top = menu ? menu->TopGroup() : nullptr;
  if (!top) return;
  // Items may have no instance yet, hence the check. Calling Reveal directly spares the picture
  // from running the frame loop.
  for (const auto& item : top->items)
    if (auto* d =
            item.Instance ? item.Instance->GetComponent<game::DailyEndGameOverDialog>() : nullptr)
      d->Reveal();
}

// Both passes share rank and percentage; FirstToday alone tells the two pictures apart.
game::EndGameSuccessResultInfo Pass(bool first) {
  game::EndGameSuccessResultInfo pass;
  pass.Rank = 17;
  pass.Pct = 29;
  pass.FirstToday = first;
  return pass;
}

}  // namespace

std::vector<BoardPartShot> EndGameChapterShots() {
  return {
      {"EndGameChapterBoard", [](bool) { Chapters(false); }, [] { Close(1); }},
      {"EndGameChapterBoardVip", [](bool) { Chapters(true); }, [] { Close(1); }},
      {"EndGameMapBoard", [](bool zh) { Map(game::EndGameMapBoard::kUIName, 1, zh); },
       [] { Close(1); }},
      {"EndGameMapBoardKLMB", [](bool zh) { Map(game::EndGameMapBoard_KLMB::kUIName, 2, zh); },
       [] { Close(1); }},
      {"DailyEndGameOverFirstPass", [](bool) { Result(false, 0, Pass(true)); }, [] { Close(2); }},
      {"DailyEndGameOverLaterPass", [](bool) { Result(false, 0, Pass(false)); }, [] { Close(2); }},
      {"DailyEndGameOverFailure",
       [](bool) {
         game::EndGameFailResultInfo fail;
         fail.Pct = 29;
         fail.PassCount = 3;
         Result(false, 1, fail);
       },
       [] { Close(2); }},
  };
}

}  // namespace xq::gallery
