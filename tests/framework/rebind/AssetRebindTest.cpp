/*
 * Tests the components that replace a layout's sprites, fonts and textures with those found for
 * the current language or a stored path. A test sets the component's fields while its holder is
 * inactive, then either activates the holder or calls ReAssign itself, and reads the result back
 * from the widget. The language, the sprite sheet loader, the font hook and the texture maker are
 * shared by the whole process, so teardown puts them back for the next test. Font notices and the
 * conversion between texture and path are driven by direct calls.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "framework/localisation/Localization.h"
#include "framework/rebind/ImageSpriteReassign.h"
#include "framework/rebind/LoadFieldTexture.h"
#include "framework/rebind/RebindComponents.h"
#include "framework/rebind/TextFontFix.h"
#include "framework/rebind/TextFontReassign.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Layout.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/UiTestDriver.h"
#include "support/TempResources.h"

namespace fs = std::filesystem;
using namespace xq::framework;
using xq::runtime::GameObject;
using xq::runtime::Image;
using xq::runtime::RawImage;
using xq::runtime::Text;
using xq::runtime::TextureRef;
using xq::runtime::Vector2;

namespace {

// A throw-away assets folder with per-language art, Chinese as the language,
// and objects built under an inactive holder so that the components wake
// only when the test activates it, as when a layout is shown.
class Rebind : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_.emplace("xq_rebind");
    root_ = tmp_->root();
    tmp_->Install();
    Localization::Init(LanguageEnum::zh);
    holder = GameObject::Create("Holder");
    holder->SetActive(false);
  }
  void TearDown() override {
    // The hook and the maker are static and hold lambdas from the test body. The maker's lambda
    // refers to a local counter, so it must not stay installed once the test has ended.
    TextFontReassign::onFontReq = nullptr;
    LoadFieldTexture::SetTextureMaker(nullptr);
    xq::runtime::SpriteSheetLibrary::Clear();
    Localization::Init(LanguageEnum::unkonwn);
    tmp_.reset();
  }

  void Png(const std::string& rel, int w, int h) {
    fs::create_directories((root_ / "assets" / rel).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // An ASSERT in a helper returns from the helper only: a failed save is reported, but the
    // calling test goes on.
    ASSERT_EQ(IMG_SavePNG(s, (root_ / "assets" / rel).c_str()), 0);
    SDL_FreeSurface(s);
  }
  void File(const std::string& rel, const std::string& content) {
    fs::create_directories((root_ / "assets" / rel).parent_path());
    std::ofstream(root_ / "assets" / rel, std::ios::binary) << content;
  }
  // The widget is added before the component that works on it. Since holder is normally inactive
  // at this point, the caller can still set fields on the returned component before it wakes.
  template <class Widget, class C>
  C* Make(const char* name = "Node") {
    GameObject* o = GameObject::Create(name, holder);
    o->AddComponent<Widget>();
    return o->AddComponent<C>();
  }

  xq::runtime::UiTestDriver ui{720, 1280};
  GameObject* holder = nullptr;
  std::optional<xq::test::TempResources> tmp_;
  fs::path root_;
};

// Builds a sheet with one named rectangle at the origin and no picture behind it, which is enough
// for tests that look only at names and sizes.
std::shared_ptr<xq::runtime::SpriteSheet> AtlasWith(const std::string& name,
                                                    const std::string& sprite, float w, float h) {
  auto a = std::make_shared<xq::runtime::SpriteSheet>(name);
  xq::runtime::SpriteRect r;
  r.rect = {0, 0, w, h};
  a->Add(sprite, r);
  return a;
}

}  // namespace

TEST_F(Rebind, ImageSpriteComesFromTheLanguageFolderByAtlasOrByPath) {
  Png("zh/UI/Icon.png", 3, 2);
  // The loader receives the path with the language already in front: UI/Atlas/Common arrives as
  // zh/UI/Atlas/Common. For other paths it returns null, which plays the part of a missing atlas.
  xq::runtime::SpriteSheetLibrary::SetLoader([](const std::string& path) {
    return path == "zh/UI/Atlas/Common" ? AtlasWith(path, "star", 10, 12) : nullptr;
  });
  const auto previous = AtlasWith("Old", "old", 1, 1);
  struct Case {
    const char* atlasPath;
    const char* spriteName;
    bool shown;               // a sprite is on the image afterwards
    const char* atlasName;    // of the sprite shown
    const char* shownSprite;  // its name ("old": the previous one stayed)
  };
  // With an empty atlasPath, spriteName is a picture path. The sheet shown is then named after the
  // file found, zh/UI/Icon, while the sprite keeps the plain name UI/Icon.
  const Case cases[] = {
      {"", "UI/Icon", true, "zh/UI/Icon", "UI/Icon"},
      {"UI/Atlas/Common", "star", true, "zh/UI/Atlas/Common", "star"},
      // A missing atlas or sprite shows nothing; a missing picture keeps the old one.
      {"UI/Atlas/Missing", "star", false, "", ""},
      {"UI/Atlas/Common", "moon", false, "", ""},
      {"", "UI/Missing", true, "Old", "old"},
      {"", "", true, "Old", "old"},
  };
  std::vector<ImageSpriteReassign*> made;
  for (const Case& c : cases) {
    auto* r = Make<Image, ImageSpriteReassign>();
    // Each image starts with a valid sprite, so an empty one afterwards was cleared by the
    // component, and "old" means that it was left alone.
    r->GetComponent<Image>()->SetSprite({previous, "old", *previous->Find("old")});
    r->atlasPath = c.atlasPath;
    r->spriteName = c.spriteName;
    made.push_back(r);
  }
  // One activation wakes all the components together. From here on made[i] belongs to cases[i], so
  // the two must stay in the same order.
  holder->SetActive(true);
  for (size_t i = 0; i < made.size(); i++) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.atlasPath) + " | " + c.spriteName);
    ASSERT_TRUE(made[i]->image) << "found on first use";
    const auto& sprite = made[i]->image->sprite();
    ASSERT_EQ(sprite.valid(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(sprite.atlas->name(), c.atlasName);
    EXPECT_EQ(sprite.name, c.shownSprite);
  }
  EXPECT_EQ(made[0]->image->sprite().rect.rect.w, 3);
  EXPECT_EQ(made[0]->image->sprite().rect.rect.h, 2);
}

TEST_F(Rebind, ImageSpriteFollowsTheLanguageAndResizesWhenAsked) {
  // The two languages get pictures of different sizes, so the size alone shows which file was
  // used.
  Png("zh/UI/Flag.png", 3, 2);
  Png("en/UI/Flag.png", 7, 5);
  auto* r = Make<Image, ImageSpriteReassign>();
  r->spriteName = "UI/Flag";
  r->autoResize = true;
  // This one leaves autoResize at its default and serves as the control for the resizing.
  auto* fixed = Make<Image, ImageSpriteReassign>();
  fixed->spriteName = "UI/Flag";
  holder->SetActive(true);
  EXPECT_EQ(r->transform().sizeDelta(), (Vector2{3, 2}));
  EXPECT_EQ(fixed->transform().sizeDelta(), (Vector2{100, 100})) << "left at its layout size";

  Localization::SetLanguage(LanguageEnum::en);
  // The test asks for the new picture itself and does not rely on the language change reaching the
  // component.
  r->ReAssign();
  EXPECT_EQ(r->image->sprite().atlas->name(), "en/UI/Flag");
  EXPECT_EQ(r->transform().sizeDelta(), (Vector2{7, 5}));
}

TEST_F(Rebind, TextFontFromTheHookOrTheLanguageFolder) {
  File("zh/Fonts/Title.ttf", "font bytes");
  struct Case {
    const char* fontPath;
    bool hook;
    const char* font;  // afterwards
  };
  // Without a hook the path is looked up in the language folder, so Fonts/Title becomes
  // zh/Fonts/Title if that file exists. With a hook its answer is used as it stands, and an empty
  // answer keeps the layout font.
  const Case cases[] = {
      {"Fonts/Title", false, "zh/Fonts/Title"},
      {"Fonts/Missing", false, "layout font"},
      {"", false, "layout font"},
      {"Fonts/lishu", true, "Arial.ttf"},
      {"Fonts/Unknown", true, "layout font"},  // the hook has none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fontPath);
    // Cleared on each round so that a hook from an earlier case cannot answer for one that should
    // have none.
    TextFontReassign::onFontReq = nullptr;
    if (c.hook)
      TextFontReassign::onFontReq = [](std::string_view path) {
        return path == "Fonts/lishu" ? std::string("Arial.ttf") : std::string();
      };
    auto* r = Make<Text, TextFontReassign>();
    r->GetComponent<Text>()->SetFont("layout font");
    r->fontPath = c.fontPath;
    // holder stays inactive throughout this test, so nothing wakes the component and ReAssign has
    // to find the label itself.
    r->ReAssign();
    ASSERT_TRUE(r->text);
    EXPECT_EQ(r->text->font(), c.font);
  }

  // Without a label there is nothing to do.
  GameObject* bare = GameObject::Create("Bare", holder);
  auto* lonely = bare->AddComponent<TextFontReassign>();
  lonely->fontPath = "Fonts/Title";
  lonely->ReAssign();
  EXPECT_FALSE(lonely->text);
}

TEST_F(Rebind, FontRebuildReachesActiveLabelsOfThatFontBelowALiveFix) {
  File("zh/Fonts/Title.ttf", "font bytes");
  GameObject* panel = GameObject::Create("Panel", holder);
  panel->AddComponent<TextFontFix>();
  auto label = [&](const char* name, bool active) {
    GameObject* o = GameObject::Create(name, panel);
    auto* text = o->AddComponent<Text>();
    text->SetText("ab");
    auto* fit = o->AddComponent<xq::runtime::ContentSizeFitter>();
    // The fitter ties the label's width to its text, so a layout pass becomes visible as a change
    // in sizeDelta().x.
    fit->horizontalFit = xq::runtime::ContentSizeFitter::FitMode::PreferredSize;
    auto* r = o->AddComponent<TextFontReassign>();
    r->fontPath = "Fonts/Title";
    o->SetActive(active);
    return r;
  };
  TextFontReassign* shown = label("Shown", true);
  TextFontReassign* hidden = label("Hidden", false);
  holder->SetActive(true);
  // Lets the first layout settle, so the width stored below is that of "ab" and not a default
  // size.
  ui.Step();
  // The inactive label has not woken, so its font is assigned by hand. Otherwise UpdateFont could
  // return false below merely because the font differs, and the check for inactivity would prove
  // nothing.
  hidden->ReAssign();
  ASSERT_EQ(shown->text->font(), "zh/Fonts/Title");

  EXPECT_FALSE(shown->UpdateFont("Fonts/Other")) << "another font";
  EXPECT_FALSE(hidden->UpdateFont("zh/Fonts/Title")) << "inactive";

  // The notice lays the label out at once, before the next frame.
  const float before = shown->transform().sizeDelta().x;
  // No frame is stepped between this change and the width check, so the growth has to come from
  // the notice.
  shown->text->SetText("a much longer text");
  TextFontFix::FontTextureRebuilt("zh/Fonts/Title");
  EXPECT_GT(shown->transform().sizeDelta().x, before);

  // A destroyed fix passes nothing on any more.
  GameObject::Destroy(panel->GetComponent<TextFontFix>());
  // The step lets the destruction and any pending layout finish before the width is stored.
  ui.Step();
  const float after = shown->transform().sizeDelta().x;
  // One letter is much narrower than the text before it, so a notice that still got through would
  // shrink the label and break the equality below.
  shown->text->SetText("a");
  TextFontFix::FontTextureRebuilt("zh/Fonts/Title");
  EXPECT_EQ(shown->transform().sizeDelta().x, after);
}

TEST_F(Rebind, FieldTextureIsShownByPathAndConvertsBothWays) {
  Png("Texture/Field/grass.png", 4, 4);
  File("Texture/Field/broken.png", "not a picture");
  int made = 0;
  // The maker counts its calls and hands out the ids 101, 102 and so on with the surface's size,
  // so the test needs no renderer and can tell textures apart.
  LoadFieldTexture::SetTextureMaker([&](SDL_Surface* s) {
    made++;
    return TextureRef{static_cast<uint64_t>(100 + made), s->w, s->h};
  });
  auto* a = Make<RawImage, LoadFieldTexture>();
  a->Path = "Texture/Field/grass";
  auto* b = Make<RawImage, LoadFieldTexture>();
  b->Path = "Texture/Field/grass";
  auto* broken = Make<RawImage, LoadFieldTexture>();
  broken->Path = "Texture/Field/broken";
  xq::runtime::LogCapture cap;
  holder->SetActive(true);
  const TextureRef grass = a->GetComponent<RawImage>()->texture();
  ASSERT_TRUE(grass.valid());
  EXPECT_EQ(grass.width, 4);
  EXPECT_EQ(b->GetComponent<RawImage>()->texture(), grass) << "one texture per path";
  // Two components share one path and the broken file does not reach the maker, so three
  // components lead to a single call.
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(broken->GetComponent<RawImage>()->texture().valid());

  // Emptied first, so the path read back below must have been worked out from the texture.
  a->Path.clear();
  a->ConvertTextureToPath();
  EXPECT_EQ(a->Path, "Texture/Field/grass");
  EXPECT_FALSE(a->GetComponent<RawImage>()->texture().valid());
  // The conversion to a path cleared the texture. Getting an equal reference back, id 101 and 4 by
  // 4, shows that the path leads to the same texture and not to a newly made one.
  a->ConvertPathToTexture();
  EXPECT_EQ(a->GetComponent<RawImage>()->texture(), grass);

  // A texture that did not come from a path keeps its direct reference.
  auto* direct = Make<RawImage, LoadFieldTexture>();
  // This id was set directly and did not come from a path load, so there is no path to convert it
  // to. Clearing the texture here would lose the only reference to it.
  direct->GetComponent<RawImage>()->SetTexture({7, 1, 1});
  direct->ConvertTextureToPath();
  EXPECT_TRUE(direct->Path.empty());
  EXPECT_TRUE(direct->GetComponent<RawImage>()->texture().valid());
}

TEST_F(Rebind, LayoutFilesCarryTheRebindFields) {
  // Registration comes before the layout is read, because the JSON names the rebind components by
  // type.
  RegisterRebindComponents();
  Png("zh/UI/Icon.png", 3, 2);
  File("zh/Fonts/Title.ttf", "font bytes");
  // Each widget is listed before the component that changes it, the same order that Make uses.
  auto built = xq::runtime::LayoutLoader::FromText(R"({"name": "Root", "children": [
      {"name": "Icon", "components": [{"type": "Image"},
        {"type": "ImageSpriteReassign", "spriteName": "UI/Icon", "autoResize": true}]},
      {"name": "Label", "components": [{"type": "Text"},
        {"type": "TextFontReassign", "fontPath": "Fonts/Title"}]}]})",
                                                   "test layout", holder);
  ASSERT_TRUE(built.ok()) << built.error;
  holder->SetActive(true);
  auto* icon = built.root->transform().Find("Icon")->GetComponent<Image>();
  // The null check turns a missing sprite into an ordinary failed comparison with an empty name,
  // where following a null atlas would crash the test.
  EXPECT_EQ(icon->sprite().atlas ? icon->sprite().atlas->name() : "", "zh/UI/Icon");
  EXPECT_EQ(built.root->transform().Find("Label")->GetComponent<Text>()->font(), "zh/Fonts/Title");
}
