/*
 * Encodes a string into a QR texture and shows it in an image. SetData does the work and swaps
 * textures; the texture held by the image is released when it is replaced or when the dialog is
 * destroyed.
 */
#include "framework/ui/dialogs/QRCodeDialog.h"

#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::GameObject;
using runtime::Log;
using runtime::Ref;

QRCodeDialog::QRCodeDialog() { SetShowArgsHandler(&QRCodeDialog::OnUIShowArgs); }

QRCodeDialog::QRCodeDialog(const QRCodeDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&QRCodeDialog::OnUIShowArgs);
}

void QRCodeDialog::Awake() {
  if (BtnClose)
    BtnClose->onClick.AddListener(
        [this] {
          // Outside a group there is nothing of this dialog to close, and CloseTop would remove
          // some other top group.
          if (Group()) DialogButtons::CloseTop();
        },
        Token());
}

void QRCodeDialog::OnDestroy() {
  if (imgQRCode && imgQRCode->texture().valid()) UiTextures::Release(imgQRCode->texture());
}

void QRCodeDialog::Show(const std::string& URL) {
  DialogButtons::ShowOnMenu(UINames, MakeArgs(URL));
}

void QRCodeDialog::SetData(const std::string& URL) {
  if (!imgQRCode) return;
  // Skips a new encode for the same string, but only while its texture is still valid.
  if (URL == url_ && imgQRCode->texture().valid()) return;  // already shown
  QRImage qr = QRGenerator::EncodeString(URL, {0, 0, 0, 255}, {255, 255, 255, 255});
  // On failure the previous code and url_ both stay, so they still agree.
  if (!qr.ok()) return;
  if (imgQRCode->texture().valid()) UiTextures::Release(imgQRCode->texture());
  imgQRCode->SetTexture(qr.texture);
  url_ = URL;
}

void QRCodeDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("imgQRCode", runtime::SlotFor(imgQRCode));
  v.Reference("BtnClose", runtime::SlotFor(BtnClose));
}

}  // namespace xq::framework
