/*
 * Enters the component types that board layouts use into the registry, starting with the shared
 * focus, localisation and audio button types. The board's own types go through Once, which skips a
 * name already registered, so a repeated call changes nothing for them.
 */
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

namespace {

template <class T>
void Once() {
  // The check goes by kTypeName, so two types sharing a name would leave the second unregistered.
  if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
}

}  // namespace

void RegisterBoardWidgets() {
  framework::RegisterFocusComponents();
  framework::RegisterLocalisationComponents();
  core::AutoAudioBtn::RegisterType();
  // A new board widget needs a line here.
  Once<TurnTimer>();
  Once<BatteryIcon>();
  Once<CChessWaitTip>();
  Once<ChatDialog>();
  Once<ChatItem>();
  Once<HintBtn>();
  Once<ShowByMode>();
  Once<PlayerIconItem>();
  Once<PlayerInfoItem>();
  Once<GameOverItem>();
  Once<GameOverPlayerItem>();
}

}  // namespace xq::game
