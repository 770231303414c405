/*
 * Installs the loader that turns an atlas path into a parsed sprite sheet, giving null with a log
 * line when the path is refused or nothing is found.
 */
#include "runtime/render/SpriteSheetLoader.h"

#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Graphic.h"

namespace xq::runtime {

void UseResourceSpriteSheets() {
  SpriteSheetLibrary::SetLoader([](const std::string& path) -> std::shared_ptr<const SpriteSheet> {
    if (!ResManager::IsSafeResourcePath(path)) {
      Log::Error("[Render] refused atlas path " + path);
      return nullptr;
    }
    // The path already carries ".json", so that exact built-in file is tried first.
    AssetPtr a = ResManager::Ins().Load(path + ".json", AssetType::Text);
    if (!a) {
      Log::Error("[Render] no atlas " + path);
      return nullptr;
    }
    return ParseSpriteSheet(path, std::string(a->text()), a->file());
  });
}

}  // namespace xq::runtime
