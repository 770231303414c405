#pragma once

#include <cstdint>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Input.h"

namespace xq::core {

// The back-key handler of the board it sits on (the start board and the main
// board): the back key released while the board is the top screen, or a
// click, asks before quitting the app, or lets the host quit when the
// configuration says the host runs its own exit flow. One press is acted on
// at most once, by one handler.
class QuitGameInAndorid final
    : public runtime::ComponentOf<QuitGameInAndorid, framework::UIBehaviour>,
      public runtime::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "QuitGameInAndorid";

  bool isShowDialog = false;
  bool isBeCover = false;

  QuitGameInAndorid() = default;
  QuitGameInAndorid(const QuitGameInAndorid& o) : ComponentOf(o) {}

  void DoQuit();
  void OnPointerClick(runtime::PointerEventData&) override { DoQuit(); }
  void OnUIPause(bool cover) override;
  void OnUIResume(bool fromCover) override;

 protected:
  void Update() override;
};

}  // namespace xq::core
