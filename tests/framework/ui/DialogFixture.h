#pragma once

#include <string>

#include "UiFixture.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedLayouts.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UiComponents.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::framework::testing {

// The real layouts and text tables of the app, in one language.
class DialogFixture : public UiFixture {
 public:
  // Keeps the text tables' reports of the texts they lack off the console.
  runtime::LogCapture quiet;

  explicit DialogFixture(LanguageEnum lang = LanguageEnum::zh) {
    runtime::ResPaths p = runtime::ResPaths::FromEnvironment();
    p.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(p);
    RegisterUiComponents();
    RegisterLocalisationComponents();
    LocalizedLayouts::Install();
    UseLanguage(lang);
  }
  ~DialogFixture() override {
    runtime::LayoutLoader::SetSource(nullptr);
    LocalizedDict::Ins().UnLoad();
    Localization::Init(LanguageEnum::unkonwn);
  }
  static void UseLanguage(LanguageEnum lang) {
    Localization::Init(lang);
    LocalizedDict::Ins().UnLoad();
    LString::Load_UIPrefabText();
    LString::Load_ClientScriptText();
    LString::Load_RuvelText();
  }
};

}  // namespace xq::framework::testing
