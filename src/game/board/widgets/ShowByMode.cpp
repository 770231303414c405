/*
 * Switches objects on or off by game mode. Loading reads mode numbers and target paths as strings,
 * OnFieldsLoaded parses the numbers, and Awake resolves the paths and applies the rule once. A
 * later change of mode shows only after another call of Apply.
 */
#include "game/board/widgets/ShowByMode.h"

#include <algorithm>
#include <charconv>

#include "board/CChess.h"
#include "runtime/core/Log.h"
#include "runtime/scene/CloneMap.h"

namespace xq::game {

using engine::GameMode;

namespace {

std::optional<GameMode> LiveBoardMode() {
  // GameInfo can be read without a board, so the board is checked first.
  if (!board::CChess::Ins()) return std::nullopt;
  return board::CChess::GameInfo.Mode;
}

}  // namespace

ShowByMode::ShowByMode(const ShowByMode& o) : ComponentOf(o), Modes(o.Modes), Targets(o.Targets) {}

bool ShowByMode::ShownIn(GameMode m) const {
  const bool listed = std::find(Modes.begin(), Modes.end(), m) != Modes.end();
  // With Modes holding only LocalAi and Show false, LocalAi gives true == false and is hidden,
  // while LocalPvp gives false == false and is shown.
  return listed == Show;
}

void ShowByMode::Apply(GameMode m) {
  const bool on = ShownIn(m);
  if (Targets.empty()) {
    gameObject().SetActive(on);
    return;
  }
  for (auto& t : Targets)
    if (t) t->SetActive(on);
}

void ShowByMode::Awake() {
  ComponentOf::Awake();
  // Paths resolve here: the children are in place by now.
  if (!targetPaths_.empty()) {
    Targets.clear();
    for (const std::string& path : targetPaths_) {
      runtime::RectTransform* t = transform().Find(path);
      if (!t) {
        runtime::Log::Error("[ShowByMode] no target " + path);
        continue;
      }
      Targets.emplace_back(&t->gameObject());
    }
  }
  // CurrentMode, when set, replaces the board lookup: if it yields nothing, the board is not
  // asked.
  std::optional<GameMode> m = CurrentMode ? CurrentMode() : LiveBoardMode();
  if (!m) {
    runtime::Log::Error(kNoMode);
    return;
  }
  Apply(*m);
}

void ShowByMode::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Strings("Modes", modeNames_);
  v.Bool("Show", Show);
  v.Strings("Targets", targetPaths_);
}

void ShowByMode::OnFieldsLoaded() {
  if (!modeNames_.empty()) {
    Modes.clear();
    for (const std::string& name : modeNames_) {
      int n = 0;
      auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
      // The whole string must be a number: "3" passes, "3x" is logged and skipped.
      if (ec != std::errc() || end != name.data() + name.size()) {
        runtime::Log::Error("[ShowByMode] not a game mode: " + name);
        continue;
      }
      Modes.push_back(static_cast<GameMode>(n));
    }
  }
}

void ShowByMode::RemapRefs(const runtime::CloneMap& m) {
  ComponentOf::RemapRefs(m);
  for (auto& t : Targets) m.Remap(t);
}

}  // namespace xq::game
