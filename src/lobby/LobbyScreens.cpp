/*
 * Registers the lobby's screen components and gives StartLinks the callbacks that open them or
 * report on the main board.
 */
#include "lobby/LobbyScreens.h"

#include "core/StartLinks.h"
#include "lobby/AgeReminderDialog.h"
#include "lobby/ChangeNickDialog.h"
#include "lobby/MainBoard.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::lobby {

namespace {

template <class T>
void Once() {
  // Makes a repeated AddLobbyScreens harmless to the registry.
  if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
}

}  // namespace

void AddLobbyScreens() {
  Once<MainBoard>();
  Once<ChangeNickDialog>();
  Once<AgeReminderDialog>();
  core::StartLinks& links = core::StartLinks::Ins();
  links.ShowMainBoard = [] { MainBoard::Show(); };
  links.ShowChangeNick = [](const std::string& nick) { ChangeNickDialog::Show(nick); };
  links.ShowAgeReminder = [] { AgeReminderDialog::Show(); };
  // Reads the static at each call, so callers get the current state.
  links.InMainBoard = [] { return MainBoard::InMainBoard; };
  links.MainBoardGroup = [] { return MainBoard::Group.get(); };
}

}  // namespace xq::lobby
