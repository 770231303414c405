/*
 * Hands the engine a reader that loads the book through ResManager at each call and returns its
 * text, or nullopt when the load fails.
 */
#include "framework/platform/BookResource.h"

#include <optional>
#include <string>

#include "engine/CChessBook.h"
#include "runtime/res/ResManager.h"

namespace xq::framework {

void BookResource::Register() {
  engine::CChessBook::SetBookResourceReader([]() -> std::optional<std::string> {
    runtime::AssetPtr asset = runtime::ResManager::Ins().Load(kPath, runtime::AssetType::Text);
    if (!asset) return std::nullopt;
    return std::string(asset->text());
  });
}

}  // namespace xq::framework
