#pragma once

// A fresh scene with one canvas, the shipped atlases and layouts, and the
// board's widgets known to layouts; the frame loop runs on a test clock.

#include <gtest/gtest.h>

#include <string>

#include "core/links/ClientLink.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "game/board/AvatarManager.h"
#include "game/board/BoardLinks.h"
#include "game/board/PlayerIconItem.h"
#include "game/board/PlayerInfoItem.h"
#include "game/board/widgets/BatteryIcon.h"
#include "game/board/widgets/BoardWidgets.h"
#include "game/board/widgets/ShowByMode.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/tween/Tween.h"

namespace xq::game::testing {

class BoardPartsFixture : public framework::testing::UiFixture {
 protected:
  BoardPartsFixture() : UiFixture(0.1) {
    runtime::TweenEngine::Reset();
    core::ClientLink::SetClientExists(true);
    runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
    runtime::UseResourceSpriteSheets();
    framework::RegisterUiComponents();
    RegisterBoardWidgets();
    UseLanguage(framework::LanguageEnum::en);
    canvas = runtime::GameObject::Create("Canvas");
    canvas->AddComponent<runtime::Canvas>();
  }
  ~BoardPartsFixture() override {
    ShowByMode::CurrentMode = nullptr;
    BatteryIcon::Level = nullptr;
    PlayerInfoItem::PlayVoice = nullptr;
    BoardLinks::Ins().OpenProfile = nullptr;
    BoardLinks::Ins().OpenConnect = nullptr;
    AvatarManager::Reset();
    runtime::TweenEngine::Reset();
    core::ClientLink::SetClientExists(false);
    framework::LocalizedDict::Ins().UnLoad();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
  }

  // The shipped texts of a language.
  void UseLanguage(framework::LanguageEnum lang) {
    framework::Localization::SetLanguage(lang);
    framework::LocalizedDict::Ins().UnLoad();
    ASSERT_TRUE(framework::LString::Load_ClientScriptText());
    ASSERT_TRUE(framework::LString::Load_UIPrefabText());
  }

  // An object under the canvas (or a parent), inactive when asked so that
  // fields can be set before its components wake.
  runtime::GameObject* Node(const std::string& name, runtime::GameObject* parent = nullptr,
                            bool active = true) {
    runtime::GameObject* o = runtime::GameObject::Create(name, parent ? parent : canvas);
    if (!active) o->SetActive(false);
    return o;
  }

  runtime::GameObject* canvas = nullptr;
};

}  // namespace xq::game::testing
