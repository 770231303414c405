#pragma once

#include <cstdint>
#include <string>

#include "core/links/ClientEvent.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/FrameLoop.h"

namespace xq::core {

// The app's root screen stack and the place where the app starts: when the
// menu scene starts it chooses the language, loads the text tables, creates
// and starts the client and, once every module is ready, shows the start
// board. It stays for the life of the scene and watches for a lost connection
// (the disconnect dialog after a 10 s wait).
class ModMenu final : public runtime::ComponentOf<ModMenu, framework::UIMod<ModMenu>> {
 public:
  static constexpr const char* kTypeName = "ModMenu";
  // Seconds without a login after a lost connection before the dialog shows.
  static constexpr double kDisconnectWait = 10;
  // An update answer of "nothing new" holds for this long.
  static constexpr int64_t kUpdateHold = 10800;

  // Time of the last "no update needed" answer, Unix seconds (0: none yet).
  static inline int64_t passUpdateTime = 0;

  runtime::Ref<runtime::GameObject> loading;
  int hasPatch = 0;
  bool isShowDisconnect = false;

  ModMenu() = default;
  ModMenu(const ModMenu& o);

  // The continuation Client.Init runs once every module is ready.
  void OnClientInited();
  // Goes back one step when there is a step to go back; else logs and stays.
  void Back(bool destroy) override;
  void OnUIGroupCreated(framework::UIGroup& group) override;
  using UIStack::IsTopLayer;
  // Asks the update manager for an update once the last "nothing new"
  // answer is older than kUpdateHold; with updates off it answers nothing.
  void CheckUpdateIfNeed();
  void RestartIfUpdate();

  // The update listener. Nothing new: the answer holds for kUpdateHold and a
  // downloaded patch is applied once the main board shows.
  void OnPassUpdate();
  // A new main package: its download opens (the store's or the browser's).
  void OnFindMainUpdate();
  // A patch of `size` bytes: it downloads, and is applied at the next pass.
  void OnFindPatchUpdate(const std::string& info, float size);
  void OnError(const std::string& error);
  // The handler of the network module's lost-connection event.
  void OnDisconnect();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  ListenerHandle disconnectListener_ = 0;
  runtime::TimerId disconnectTimer_ = 0;
};

}  // namespace xq::core
