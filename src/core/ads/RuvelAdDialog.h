#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::core {

class RuvelAdInfo;

// The house ad of television builds: its picture, the QR code of its link,
// what scanning it does (install or view), and the reward claim. The back
// button appears a few seconds after the dialog opened. The caller hears
// once: the claim's result, or false when the dialog closed without one.
class RuvelAdDialog final : public runtime::ComponentOf<RuvelAdDialog, framework::UIBehaviour> {
 public:
  using OnReward = std::function<void(bool)>;
  static constexpr const char* kTypeName = "RuvelAdDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBGBlock", "UI/RuvelAdDialog"};
  // Seconds before the back button shows.
  static constexpr double kBackDelay = 3;

  runtime::Ref<runtime::RawImage> img, QRCode;
  runtime::Ref<runtime::Button> btnBack, btnReward;
  runtime::Ref<runtime::GameObject> goInstall, goView;

  // The ad shown, the ad module's current one when the dialog opened.
  std::shared_ptr<RuvelAdInfo> info;

  RuvelAdDialog();
  RuvelAdDialog(const RuvelAdDialog& o);

  // Opens over the current screen when the ad module has a current ad;
  // otherwise shows nothing.
  static void Show(OnReward onReward);
  // Registers the component and makes it the ad module's house-ad dialog.
  static void Register();

  void OnUIShowArgs(OnReward onReward);
  void OnUIClose() override;
  // The reward button.
  void GetReward();
  // The back button (and the back key once it shows).
  void OnCloseClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The answer owed to the caller of one showing; shared with a claim that
  // may end after the dialog is gone.
  struct Pending {
    OnReward onReward;
    bool claiming = false;
    void Answer(bool result);
  };

  void ShowPictures();
  void ReleasePicture();
  void Close();

  std::shared_ptr<Pending> pending_;
  runtime::TextureRef picture_;
  runtime::TimerId backTimer_ = 0;
};

}  // namespace xq::core
