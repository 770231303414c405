/*
 * Connects the layout loader to the localised resources.
 */
#include "framework/localisation/LocalizedLayouts.h"

#include <optional>
#include <string>

#include "framework/localisation/Localization.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::framework {

void LocalizedLayouts::Install() {
  runtime::LayoutLoader::SetSource([](const std::string& path) -> std::optional<std::string> {
    // The path is converted on each request, so layouts follow the language set after Install.
    std::string file = Localization::ConvertAssetPath(path) + ".json";
    // Must precede both reads below, since the second joins the name straight onto the assets
    // directory.
    if (!runtime::ResManager::IsSafeResourcePath(file)) return std::nullopt;
    runtime::ResManager& res = runtime::ResManager::Ins();
    if (runtime::AssetPtr a = res.Load(file, runtime::AssetType::Text))
      return std::string(a->text());
    // The same name in other letter case, among the shipped files.
    return runtime::LayoutLoader::ReadFile(res.paths().assetsDir + "/" + file);
  });
}

}  // namespace xq::framework
