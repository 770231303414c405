/*
 * Declares a dialog that shows one string as a QR image and remembers which string that is. Both
 * Show, through OnUIShowArgs, and a direct SetData end in the same update.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "framework/ui/dialogs/DialogButtons.h"
#include "runtime/scene/Graphic.h"

namespace xq::framework {

// Shows a URL as a QR code.
class QRCodeDialog final : public runtime::ComponentOf<QRCodeDialog, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "QRCodeDialog";
  static constexpr const char* ITEM_NAME = "UI/QRCodeDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBg", ITEM_NAME};

  runtime::Ref<runtime::RawImage> imgQRCode;
  runtime::Ref<runtime::Button> BtnClose;

  QRCodeDialog();
  QRCodeDialog(const QRCodeDialog& o);

  static void Show(const std::string& URL);
  void OnUIShowArgs(std::string URL) { SetData(URL); }
  void SetData(const std::string& URL);
  // Gives the string of the last successful encode, which can differ from the last one requested.
  const std::string& shownUrl() const { return url_; }

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Set only after the new texture is in place; empty until then.
  std::string url_;
};

}  // namespace xq::framework
