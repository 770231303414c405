#include "game/board/widgets/BoardWidgets.h"

#include "core/audio/AutoAudioBtn.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/focus/FocusManager.h"
#include "game/board/GameOverItem.h"
#include "game/board/GameOverPlayerItem.h"
#include "game/board/PlayerIconItem.h"
#include "game/board/PlayerInfoItem.h"
#include "game/board/widgets/BatteryIcon.h"
#include "game/board/widgets/CChessWaitTip.h"
#include "game/board/widgets/ChatDialog.h"
#include "game/board/widgets/ChatItem.h"
#include "game/board/widgets/HintBtn.h"
#include "game/board/widgets/ShowByMode.h"
#include "game/board/widgets/TurnTimer.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::game {

void RegisterBoardWidgets() {
  using runtime::ComponentRegistry;
  framework::RegisterFocusComponents();
  framework::RegisterLocalisationComponents();
  core::AutoAudioBtn::RegisterType();
  ComponentRegistry::Register<TurnTimer>();
  ComponentRegistry::Register<BatteryIcon>();
  ComponentRegistry::Register<CChessWaitTip>();
  ComponentRegistry::Register<ChatDialog>();
  ComponentRegistry::Register<ChatItem>();
  ComponentRegistry::Register<HintBtn>();
  ComponentRegistry::Register<ShowByMode>();
  ComponentRegistry::Register<PlayerIconItem>();
  ComponentRegistry::Register<PlayerInfoItem>();
  ComponentRegistry::Register<GameOverItem>();
  ComponentRegistry::Register<GameOverPlayerItem>();
}

}  // namespace xq::game
