/*
 * Checks the components that put localised text, sizes and fonts on labels. Objects are built
 * under an inactive holder, their fields are filled in, and activating the holder lets the
 * components do their work. The language and the dictionary are shared state, set up by the base
 * fixture and changed through Localization::Init where a test needs another language.
 */
#include "LocalisationFixture.h"
#include "framework/localisation/LocalizedFont.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/localisation/ViLanguageText.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/UiTestDriver.h"

using namespace xq::framework;
using xq::runtime::GameObject;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::Text;

namespace {

// Labels are built under an inactive holder, so that their fields are set
// before the components wake, as when a layout is read.
class Labels : public LocalisationFixture {
 protected:
  void SetUp() override {
    LocalisationFixture::SetUp();
    ASSERT_TRUE(LocalizedDict::Ins().LoadText("t", R"({"HELLO": "你好$$$世界"})"));
    holder = GameObject::Create("Holder");
    holder->SetActive(false);
  }
  // The Text is added before the component under test, so it is already there when that component
  // wakes. Passing false leaves it out, to show what a helper does without a label.
  template <class C>
  C* Label(bool withText = true) {
    GameObject* o = GameObject::Create("Label", holder);
    if (withText) o->AddComponent<Text>()->SetText("layout text");
    return o->AddComponent<C>();
  }
  xq::runtime::UiTestDriver ui{720, 1280};
  GameObject* holder = nullptr;
};

}  // namespace

TEST_F(Labels, LocalisedHelpersSetTheirLabelOnce) {
  auto* a = Label<TextLocalizedHelper>();
  a->Key = "HELLO";
  auto* b = Label<TextHelper>();
  b->Key = "";
  auto* lonely = Label<TextLocalizedHelper>(false);
  lonely->Key = "HELLO";
  auto* quiet = Label<TextHelper>(false);
  quiet->Key = "HELLO";
  LogCapture cap;
  // All four helpers wake here, after the capture has begun. The $$$ in the dictionary text
  // arrives on the label as a line break.
  holder->SetActive(true);
  EXPECT_EQ(a->GetComponent<Text>()->text(), "你好\r\n世界");
  EXPECT_EQ(b->GetComponent<Text>()->text(), "layout text") << "no key: left alone";
  // Two helpers have no Text, lonely and quiet, yet one error is expected: TextHelper passes over
  // the lack in silence.
  EXPECT_EQ(cap.Count(LogLevel::Error, "没有找到Text组件"), 1)
      << "only the strict helper complains";
}

TEST_F(Labels, TextHelperEditorToolsCleanAndRecover) {
  auto* h = Label<TextHelper>();
  h->OriginStringValue = "origin";
  holder->SetActive(true);
  auto* label = h->GetComponent<Text>();
  label->SetFont("Fonts/Main");
  h->DebugClean();
  EXPECT_TRUE(label->text().empty());
  EXPECT_TRUE(label->font().empty());
  h->DebugRecover();
  EXPECT_EQ(label->text(), "origin");
  label->SetText("kept");
  // The label has text again, so recovering must not overwrite it with the origin value.
  h->DebugRecover();
  EXPECT_EQ(label->text(), "kept");
}

TEST_F(Labels, BestFitSizesFollowTheLanguage) {
  struct Case {
    LanguageEnum lang;
    bool bestFit;
    int size, max, min;
  };
  // The unchanged rows show the values a label starts with: size 24, maximum 40, minimum 10. Where
  // a language applies, the font size becomes the maximum as well, so en with 32 and 12 gives 32,
  // 32, 12. Both Chinese variants use the zh pair.
  const Case cases[] = {
      {LanguageEnum::vi, true, 30, 30, 10},  {LanguageEnum::en, true, 32, 32, 12},
      {LanguageEnum::zh, true, 40, 40, 20},  {LanguageEnum::zht, true, 40, 40, 20},
      {LanguageEnum::fr, true, 24, 40, 10},   // unchanged
      {LanguageEnum::en, false, 24, 40, 10},  // best fit off: unchanged
  };
  for (const auto& c : cases) {
    // The language has to be set before the holder is activated below, since the sizes are applied
    // on waking.
    Localization::Init(c.lang);
    GameObject* box = GameObject::Create("Box", holder);
    auto* label = box->AddComponent<Text>();
    label->resizeTextForBestFit = c.bestFit;
    GameObject* o = GameObject::Create("Sizer", holder);
    auto* v = o->AddComponent<ViLanguageText>();
    v->viMaxSize = 30;
    v->enMaxSize = 32;
    v->enMinSize = 12;
    v->zhMaxSize = 40;
    v->zhMinSize = 20;
    // The label sits on another object than the sizer, which reaches it through this field and not
    // by searching its own object.
    v->text = label;
    holder->SetActive(true);
    EXPECT_EQ(label->fontSize(), c.size) << LanguageName(c.lang);
    EXPECT_EQ(label->resizeTextMaxSize, c.max) << LanguageName(c.lang);
    EXPECT_EQ(label->resizeTextMinSize, c.min) << LanguageName(c.lang);
    // Switched off again so that the next round's objects are also built asleep and get their
    // fields before they wake.
    holder->SetActive(false);
  }
}

TEST_F(Labels, FontRuleSwapsDecorativeFontsForLatinLanguages) {
  // This is the only font file present, so of the plain font paths below only Fonts/Body can be
  // found in the language folder.
  Asset("en/Fonts/Body.ttf", "font");
  // For both Chinese variants the returned rule is empty and must not be called; fonts stay as the
  // layout names them.
  EXPECT_FALSE(LocalizedFont::ForLanguage(LanguageEnum::zh));
  EXPECT_FALSE(LocalizedFont::ForLanguage(LanguageEnum::zht));
  Localization::Init(LanguageEnum::en);
  auto rule = LocalizedFont::ForLanguage(LanguageEnum::en);
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule("Fonts/lishu_title"), "Arial.ttf");
  EXPECT_EQ(rule("Fonts/zhunYuan"), "Arial.ttf");
  // A resource path, which the renderer resolves like every other font path.
  EXPECT_EQ(rule("Fonts/Body"), "en/Fonts/Body");
  // There is no en/Fonts/None file, and the rule answers with an empty path, not with the path it
  // was given.
  EXPECT_EQ(rule("Fonts/None"), "");
}
