#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// The phone-binding guide of the main board on television: once the player
// has played enough games (and the configuration offers the guide), the QR
// dialog opens once by itself and the guide buttons appear.
class GuideBtnShow final : public runtime::ComponentOf<GuideBtnShow> {
 public:
  static constexpr const char* kTypeName = "GuideBtnShow";

  // The guide buttons, hidden by the layout.
  runtime::Ref<runtime::GameObject> childObj;
  // The QR dialog opened by itself for this instance.
  bool defaultClick = false;
  // The games count was reached: the guide may be shown.
  static inline bool showGuide = false;

  // The component of the main board on show, or null.
  static GuideBtnShow* Ins() { return ins_.get(); }

  // Fetches the own profile ("User.GetUserInfo") and, with at least the
  // needed games, takes the configuration's guide switch and shows the
  // guide. Television mode only: on a phone nothing is asked.
  void Check();
  void Show();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline runtime::Ref<GuideBtnShow> ins_;
};

// The QR code of the partner platform's bind page for the signed-in
// account. The page's address carries the account's and the game's tokens:
// it is built anew on each showing, encoded and dropped, never kept, logged
// or stored.
class GuideMobileDialog final
    : public runtime::ComponentOf<GuideMobileDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "GuideMobileDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/GuideMobileDialog"};

  runtime::Ref<runtime::RawImage> imgQRCode;
  runtime::Ref<runtime::Button> closeBtn;

  GuideMobileDialog() = default;
  GuideMobileDialog(const GuideMobileDialog& o) : ComponentOf(o) {}

  static void Show();

  void OnUIShow(const framework::UIArgs& args) override;
  // The modules per side of the code on show (0: none).
  int QRModules() const { return modules_; }

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int modules_ = 0;
};

}  // namespace xq::lobby
