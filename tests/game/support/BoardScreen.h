#pragma once

// The game board's screen in a test: the English texts (so that the figures
// in them can be read), the shipped layouts and sprites, the board's
// components, and a 720x1280 canvas whose test stack serves both the menu
// and the tips.

#include <gtest/gtest.h>

#include <string>

#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "game/board/GameBoard.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"

namespace xq::test {

// Call as ASSERT_NO_FATAL_FAILURE(OpenBoardScreen(stack)).
inline void OpenBoardScreen(framework::testing::TestMod*& stack) {
  framework::Localization::SetLanguage(framework::LanguageEnum::en);
  framework::LocalizedDict::Ins().UnLoad();
  ASSERT_TRUE(framework::LString::Load_ClientScriptText());
  ASSERT_TRUE(framework::LString::Load_UIPrefabText());
  framework::AESKey::Set(framework::AESKey::DEFAULT_NAME, {"test-aes-key-16b", "test-aes-iv-16by"});
  // Layouts live in the language folders; they carry no words of their own.
  runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
  runtime::UseResourceSpriteSheets();
  framework::RegisterUiComponents();
  // The board's own registration covers its widgets and result dialogs.
  game::GameBoard::RegisterComponents();
  auto* root = runtime::GameObject::Create("UIRoot");
  root->AddComponent<runtime::Canvas>();
  root->AddComponent<runtime::CanvasScaler>()->referenceResolution = {720, 1280};
  stack = root->AddComponent<framework::testing::TestMod>();
  framework::AppStacks::SetMenu(stack);
  framework::AppStacks::SetTip(stack);
}

}  // namespace xq::test
