/*
 * Offers the offline games and opens the board with the chosen one. The constructors fill the
 * opponent table, Start writes its names on the buttons and wires them, and a click goes through
 * EnterLocal or EnterBattle to GameBoard::Show. A button's number is also its opponent's index in
 * the table, so both must keep the same order.
 */
#include "game/board/LocalSelectBoard.h"

#include <charconv>

#include "board/GameInfo.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "game/board/BoardLinks.h"
#include "game/board/GameBoard.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"

namespace xq::game {

using namespace xq::runtime;

LocalSelectBoard::LocalSelectBoard() { BuildPlayers(); }

// The table is built anew and not taken from the source. The wired_ flag starts as false too, so
// the copy wires its own buttons.
LocalSelectBoard::LocalSelectBoard(const LocalSelectBoard& o) : ComponentOf(o) { BuildPlayers(); }

void LocalSelectBoard::BuildPlayers() {
  struct Row {
    const char* key;
    int avatar, nScore, rScore, depth;
  } rows[] = {
      {"LOCAL_SELECT_BOARD", 1, 0, 0, 1},
      {"LOCAL_SELECT_BOARD_1", 2, 420, 1700, 3},
      {"LOCAL_SELECT_BOARD_2", 3, 2400, 8000, 5},
  };
  // Row 1, for example, becomes avatar 2, scores 420 and 1700 and search depth 3. All three share
  // the ID -1, so only the index tells them apart. The names are translated here, once per object.
  for (int i = 0; i < 3; i++) {
    AIPlayerInfo& p = aiPlayers[i];
    p.ID = -1;
    p.Name = framework::LocalizedUtil::t(rows[i].key);
    p.Avatar = json::JToken::Create(rows[i].avatar);
    p.NScore = rows[i].nScore;
    p.RScore = rows[i].rScore;
    p.AiDepth = rows[i].depth;
  }
}

void LocalSelectBoard::Show() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the local game menu on");
    return;
  }
  menu->Cover({"UI/Bottom", "UI/TopPanel", "UI/BottomWithBack", "UI/LocalSelectBoard"});
}

void LocalSelectBoard::Start() {
  // OnUIShow calls this on every showing. Without the flag each showing would add another
  // listener, and one click would open several games.
  if (wired_) return;
  wired_ = true;
  OwnerToken me = Token();
  Ref<Button>* buttons[] = {&Btn0, &Btn1, &Btn2};
  Ref<Text>* names[] = {&Name0, &Name1, &Name2};
  for (int i = 0; i < 3; i++) {
    if (*buttons[i])
      (*buttons[i])->onClick.AddListener([this, i] { EnterLocal(std::to_string(i)); }, me);
    if (*names[i]) (*names[i])->SetText(aiPlayers[i].Name);
  }
  if (BattleBtn) BattleBtn->onClick.AddListener([this] { EnterBattle(); }, me);
}

void LocalSelectBoard::EnterLocal(const std::string& num) {
  int index = -1;
  auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), index);
  // The whole text must be a number from 0 to 2. "1x" parses as 1 but stops before the end and is
  // refused, as are an empty text and "3", which would index past the table.
  if (ec != std::errc() || p != num.data() + num.size() || index < 0 || index > 2) {
    Log::Warning("[UI] no engine opponent \"" + num + "\"");
    return;
  }
  const AIPlayerInfo& opp = aiPlayers[index];
  GameBoard::Show(board::GameInfo::LocalAi(opp.AiDepth, opp), nullptr, std::nullopt);
  if (const auto& analytics = BoardLinks::Ins().Analytics) analytics("单机_开始游戏");
}

void LocalSelectBoard::EnterBattle() {
  GameBoard::Show(board::GameInfo::LocalPvp(), nullptr, std::nullopt);
}

void LocalSelectBoard::OnUIShow(const framework::UIArgs& args) {
  SingleUiBehaviour<LocalSelectBoard>::OnUIShow(args);
  // Wires the buttons now in case the menu is shown before its regular start; a later call returns
  // at once.
  Start();
  if (const auto& hide = BoardLinks::Ins().HideBanner) hide();
}

void LocalSelectBoard::OnUIResume(bool fromCover) {
  SingleUiBehaviour<LocalSelectBoard>::OnUIResume(fromCover);
  // Repeated on resume, because a screen that covered the menu may have brought the banner back.
  if (const auto& hide = BoardLinks::Ins().HideBanner) hide();
}

void LocalSelectBoard::Fields(FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("Btn0", SlotFor(Btn0));
  v.Reference("Btn1", SlotFor(Btn1));
  v.Reference("Btn2", SlotFor(Btn2));
  v.Reference("BattleBtn", SlotFor(BattleBtn));
  v.Reference("Name0", SlotFor(Name0));
  v.Reference("Name1", SlotFor(Name1));
  v.Reference("Name2", SlotFor(Name2));
}

}  // namespace xq::game
