/*
 * Turns text into a QR picture, held as pixels and, where possible, as a texture. EncodeString
 * paints the pixels first and then passes them to UiTextures::Upload, so without an uploader the
 * result still has its pixels. The uploader and releaser are shared by the whole process.
 */
#include "framework/ui/QRGenerator.h"

#include <qrencode.h>

#include "runtime/core/Log.h"

namespace xq::framework {

namespace {
UiTextures::Uploader& TheUploader() {
  // Built on first use, so SetUploader works even when called during static initialisation.
  static UiTextures::Uploader u;
  return u;
}
UiTextures::Releaser& TheReleaser() {
  static UiTextures::Releaser r;
  return r;
}
}  // namespace

void UiTextures::SetUploader(Uploader uploader, Releaser releaser) {
  TheUploader() = std::move(uploader);
  TheReleaser() = std::move(releaser);
}

void UiTextures::Release(const runtime::TextureRef& texture) {
  if (texture.valid() && TheReleaser()) TheReleaser()(texture);
}

runtime::TextureRef UiTextures::Upload(int width, int height,
                                       const std::vector<runtime::Color32>& rgba) {
  if (!TheUploader()) return {};
  return TheUploader()(width, height, rgba);
}

QRImage QRGenerator::EncodeString(const std::string& text, runtime::Color32 darkColor,
                                  runtime::Color32 lightColor, EccLevel eccLevel) {
  // Indexed by EccLevel, so both must keep the same order.
  static const QRecLevel levels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
  QRImage out;
  // Version 0 lets the library pick the smallest version that fits.
  QRcode* code = QRcode_encodeData(static_cast<int>(text.size()),
                                   reinterpret_cast<const unsigned char*>(text.data()), 0,
                                   levels[static_cast<int>(eccLevel)]);
  if (!code) {
    runtime::Log::Error("[UI] cannot encode a QR code of " + std::to_string(text.size()) +
                        " bytes");
    return out;
  }
  out.modules = code->width;
  out.width = out.height = code->width * kModulePixels;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; y++) {
    // Integer division repeats each module row: y 0 to 19 read row 0, y 20 to 39 read row 1. A
    // code of 21 modules becomes 420 pixels wide.
    const unsigned char* row = code->data + (y / kModulePixels) * code->width;
    runtime::Color32* px = &out.pixels[static_cast<size_t>(y) * out.width];
    // Only the lowest bit of a module byte holds its colour; the others describe its role and must
    // be masked off.
    for (int x = 0; x < out.width; x++)
      px[x] = (row[x / kModulePixels] & 1) ? darkColor : lightColor;
  }
  QRcode_free(code);
  out.texture = UiTextures::Upload(out.width, out.height, out.pixels);
  return out;
}

}  // namespace xq::framework
