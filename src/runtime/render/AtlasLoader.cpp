/*
 * Connects atlas lookup to the resource manager: the installed loader checks the path, loads its
 * .json text and passes that to ParseAtlas, logging and returning null when either of the first
 * two steps fails.
 */
#include "runtime/render/AtlasLoader.h"

#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Graphic.h"

namespace xq::runtime {

void UseResourceAtlases() {
  AtlasLibrary::SetLoader([](const std::string& path) -> std::shared_ptr<const Atlas> {
    if (!ResManager::IsSafeResourcePath(path)) {
      Log::Error("[Render] refused atlas path " + path);
      return nullptr;
    }
    AssetPtr a = ResManager::Ins().Load(path + ".json", AssetType::Text);
    if (!a) {
      Log::Error("[Render] no atlas " + path);
      return nullptr;
    }
    return ParseAtlas(path, std::string(a->text()), a->file());
  });
}

}  // namespace xq::runtime
