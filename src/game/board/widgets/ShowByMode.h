#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameEnums.h"
#include "runtime/scene/GameObject.h"

namespace xq::game {

// Shows or hides parts of the board by the game's mode: visible when the mode
// is listed and Show is set, or when it is not listed and Show is clear. It
// applies to the Targets, or to its own object when there are none.
class ShowByMode : public runtime::ComponentOf<ShowByMode> {
 public:
  static constexpr const char* kTypeName = "ShowByMode";
  static constexpr const char* kNoMode = "ShowByMode: Can not get current game mode!";

  // The mode of the game set up on the live board, or none before any.
  static inline std::function<std::optional<engine::GameMode>()> CurrentMode;

  std::vector<engine::GameMode> Modes{engine::GameMode::LocalAi};
  bool Show = true;
  std::vector<runtime::Ref<runtime::GameObject>> Targets;

  ShowByMode() = default;
  ShowByMode(const ShowByMode& o);

  // The rule for mode m, applied.
  void Apply(engine::GameMode m);
  // The board turned into a record replay.
  void ShowViewRecord() { Apply(engine::GameMode::ViewRecord); }
  // Whether the rule shows its nodes in mode m.
  bool ShownIn(engine::GameMode m) const;

  // Layouts name the modes by number ("3") and the targets by path below
  // this object.
  void Fields(runtime::FieldVisitor& v) override;
  void OnFieldsLoaded() override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  std::vector<std::string> modeNames_, targetPaths_;
};

}  // namespace xq::game
