#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/scene/DrawList.h"
#include "runtime/scene/Graphic.h"

namespace xq::framework {

// Pictures made by code that widgets show as raw images. Whoever owns the
// renderer installs the uploader that turns pixels into a texture it knows.
class UiTextures {
 public:
  using Uploader = std::function<runtime::TextureRef(int width, int height,
                                                     const std::vector<runtime::Color32>& rgba)>;
  using Releaser = std::function<void(const runtime::TextureRef&)>;
  static void SetUploader(Uploader uploader, Releaser releaser = nullptr);
  static void Release(const runtime::TextureRef& texture);
  // An invalid ref when no uploader is installed.
  static runtime::TextureRef Upload(int width, int height,
                                    const std::vector<runtime::Color32>& rgba);
};

// One rendered QR code: `modules` per side, each a block of kModulePixels.
struct QRImage {
  int modules = 0;
  int width = 0, height = 0;
  std::vector<runtime::Color32> pixels;  // row by row from the top
  runtime::TextureRef texture;           // set when an uploader is installed
  bool ok() const { return modules > 0; }
};

class QRGenerator {
 public:
  static constexpr int kModulePixels = 20;
  enum class EccLevel { L, M, Q, H };

  // The text's UTF-8 bytes (no byte-order mark) as a QR code in byte mode.
  // An empty image (logged) when the text is too long for any version.
  static QRImage EncodeString(const std::string& text, runtime::Color32 darkColor = {0, 0, 0, 255},
                              runtime::Color32 lightColor = {255, 255, 255, 255},
                              EccLevel eccLevel = EccLevel::L);
};

}  // namespace xq::framework
