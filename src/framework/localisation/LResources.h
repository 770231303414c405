/*
 * Puts the language folder in front of a resource path and hands the request to the ResManager
 * singleton. The class keeps no state: each call asks Localization for the folder afresh, so a
 * request follows the language in force when it is made. Paths must come in without a language
 * folder, or they would get two.
 */
#pragma once

#include <string_view>

#include "framework/localisation/Localization.h"
#include "runtime/res/ResManager.h"

namespace xq::framework {

// Loads by the current language's path: the language folder in front of the
// path (zh/UI/CommonDialog). There is no fallback to the plain path.
class LResources {
 public:
  static runtime::AssetPtr Load(std::string_view path,
                                runtime::AssetType type = runtime::AssetType::Text) {
    return runtime::ResManager::Ins().Load(Localization::ConvertAssetPath(path), type);
  }
  // The path is converted before the request is queued, so a language change while it is pending
  // does not redirect it.
  static void LoadAsync(std::string_view path, runtime::AssetType type,
                        runtime::ResManager::OnAsset onDone, runtime::OwnerToken owner = {}) {
    runtime::ResManager::Ins().LoadAsync(Localization::ConvertAssetPath(path), type,
                                         std::move(onDone), std::move(owner));
  }
  static std::string ReqFile(std::string_view path) {
    return runtime::ResManager::Ins().ReqFile(Localization::ConvertAssetPath(path));
  }
  static runtime::FileRequest LoadStreamingAsset(std::string_view path) {
    return runtime::ResManager::Ins().LoadStreamingAsset(Localization::ConvertAssetPath(path));
  }
  static void LoadStreamingAssetAsync(std::string_view path, runtime::ResManager::OnFile onDone,
                                      runtime::OwnerToken owner = {}) {
    runtime::ResManager::Ins().LoadStreamingAssetAsync(Localization::ConvertAssetPath(path),
                                                       std::move(onDone), std::move(owner));
  }
};

}  // namespace xq::framework
