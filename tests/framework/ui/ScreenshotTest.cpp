/*
 * Draws real layouts into an offscreen SDL backend and judges them by pixel values and measured
 * text widths. The fixture installs process-wide hooks (scene backend, texture uploader, sprite
 * sheets), covers the stack with a plain green screen and takes the hooks out again at the end. A
 * test opens a toast or dialog, calls Shoot to step the driver, save a PNG and get the pixels
 * back, then samples points inside rectangles computed from the live components. The PNGs are for
 * people to look at; the assertions read the returned pixels.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/dialogs/BigCommonDialog.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/dialogs/NoticeDialog.h"
#include "framework/ui/dialogs/QRCodeDialog.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"

namespace xq::framework::testing {
namespace {

using runtime::Color32;
using runtime::GameObject;

constexpr int kW = 720, kH = 1280;

// The app's layouts drawn offscreen at the phone reference size. The frames
// are written to a temp folder for a look by eye.
class Screenshot : public DialogFixture {
 public:
  Screenshot() {
    backend = runtime::SdlRenderBackend::CreateOffscreen(kW, kH);
    // The scene is handed a raw pointer while this fixture keeps ownership, so the destructor has
    // to unset it before backend goes away.
    runtime::Scene::Ins().SetBackend(backend.get());
    runtime::UseResourceSpriteSheets();
    stack->gameObject().AddComponent<runtime::Canvas>();
    stack->gameObject().AddComponent<runtime::CanvasScaler>();
    UiTextures::SetUploader([this](int w, int h, const std::vector<Color32>& px) {
      // The surface borrows the pixel buffer instead of copying it, so px must outlive it. The
      // pitch of w * 4 relies on Color32 being four packed bytes in R, G, B, A order. Freeing the
      // surface leaves the vector's memory alone.
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(px.data()), w, h, 32,
                                                          w * 4, SDL_PIXELFORMAT_RGBA32);
      runtime::TextureRef t = backend->AddTexture(s);
      SDL_FreeSurface(s);
      return t;
    });
    UITemplates::Register("UI/TestScreen", [](GameObject& o) {
      // Anchors at opposite corners with a zero size delta stretch the screen over its whole
      // parent, so points near the edges are green too.
      o.transform().SetAnchorMin({0, 0});
      o.transform().SetAnchorMax({1, 1});
      o.transform().SetSizeDelta({0, 0});
      // These are the channels of kGreen divided by 255. The toast test compares a pixel with
      // kGreen exactly, so change both together.
      o.AddComponent<runtime::Shape>()->SetColor({46 / 255.f, 107 / 255.f, 79 / 255.f, 1});
    });
    stack->Cover({"UI/TestScreen"});
    dir = std::filesystem::temp_directory_path() / "xq_ui_shots";
    std::filesystem::create_directories(dir);
  }
  ~Screenshot() override {
    // The uploader captured this and the scene holds a raw backend pointer. Both are cleared in
    // the destructor body, which runs while the backend member is still alive.
    UiTextures::SetUploader(nullptr);
    runtime::Scene::Ins().SetBackend(nullptr);
    runtime::SpriteSheetLibrary::Clear();
  }

  // Draws a frame, writes it and returns its pixels.
  struct Frame {
    // Owned by the frame and freed in its destructor. A Frame is passed around by unique_ptr
    // because a plain copy would free the same surface twice.
    SDL_Surface* s = nullptr;
    explicit Frame(SDL_Surface* surface) : s(surface) {}
    ~Frame() {
      if (s) SDL_FreeSurface(s);
    }
    Color32 At(int x, int y) const {
      // Rows are found through the pitch in bytes, since a row may be padded beyond its width. Red
      // is taken from bits 16 to 23, green from 8 to 15 and blue from the lowest 8. Alpha is set
      // to 255 to match the colour constants. There is no bounds check, so x and y must lie inside
      // the surface.
      auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      uint32_t p = row[x];
      return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
    }
    int Count(const runtime::RectF& r, const std::function<bool(Color32)>& pred) const {
      int n = 0;
      // Both ends are truncated to whole pixels and the far edge is left out: x = 10.5 with w = 4
      // covers columns 10 to 13.
      for (int y = int(r.y); y < int(r.y + r.h); y++)
        for (int x = int(r.x); x < int(r.x + r.w); x++) n += pred(At(x, y)) ? 1 : 0;
      return n;
    }
  };
  std::unique_ptr<Frame> Shoot(const std::string& name) {
    // The step comes first so that the picture includes what the test has just opened. It also
    // moves time on by one step, which counts towards any running fade.
    driver.Step();
    EXPECT_TRUE(backend->SavePng((dir / (name + ".png")).string()));
    return std::make_unique<Frame>(backend->ReadPixels());
  }
  static runtime::RectF RectOf(const runtime::Component& c) {
    return runtime::ScreenRectOf(c.transform(), static_cast<float>(kH));
  }
  static bool Near(Color32 a, Color32 b, int tol = 6) {
    // The tolerance applies to each channel separately and is inclusive, and alpha is ignored.
    // With tol 6, a red of 70 matches 64 but 71 does not.
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
  }
  // A label's text fits its rectangle at the size it is drawn with.
  void ExpectFits(const runtime::Text* label) {
    // A failed ASSERT leaves just this helper, not the calling test, so the test goes on with its
    // other checks.
    ASSERT_NE(label, nullptr);
    // The text is measured as one line at shownFontSize(), the size in use on screen, so a label
    // that was shrunk to fit passes.
    float width =
        backend->Measurer().LineWidth(label->text(), label->font(), label->shownFontSize());
    EXPECT_LE(width, RectOf(*label).w) << label->text();
  }
  // Text pixels (far from both the button colour) inside a button.
  void ExpectLabelDrawn(const Frame& f, const runtime::Button* b, Color32 fill) {
    ASSERT_NE(b, nullptr);
    auto r = RectOf(*b);
    // The sample lies 12 pixels in from the left edge at half height, a spot expected to show fill
    // and not lettering.
    Color32 at = f.At(int(r.x + 12), int(r.y + r.h / 2));
    EXPECT_TRUE(Near(at, fill, 12))
        << "button fill " << int(at.r) << "," << int(at.g) << "," << int(at.b);
    // More than 20 near-white pixels must be found. The fills used here, such as kOk with red 64,
    // cannot be counted by mistake.
    EXPECT_GT(f.Count(r, [](Color32 c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 20)
        << "label";
  }

  std::unique_ptr<runtime::SdlRenderBackend> backend;
  std::filesystem::path dir;
};

const Color32 kGreen{46, 107, 79, 255}, kPanel{250, 243, 228, 255}, kOk{64, 157, 76, 255},
    kCancel{141, 141, 141, 255};

TEST_F(Screenshot, ToastOverAScreen) {
  ASSERT_TRUE(backend->hasFont());
  CommonTip::Show("网络连接已恢复 Connected");
  driver.Steps(3);  // past the 0.2 s fade-in
  auto f = Shoot("toast");
  EXPECT_EQ(f->At(100, 100), kGreen);
  auto* tip = CommonTip::Ins();
  // The label's parent is the toast's panel, so its rectangle is the background and not just the
  // text.
  auto bg = RectOf(*tip->Content->transform().parent());
  Color32 inside = f->At(int(bg.x + 12), int(bg.y + bg.h / 2));
  // The screen's green channel is 107, so a value below 45 can't be the bare screen showing
  // through.
  EXPECT_LT(inside.g, 45) << "dark toast panel over the screen";
  EXPECT_GT(f->Count(bg, [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 50)
      << "white text";
  ExpectFits(tip->Content.get());
}

class DialogShots : public Screenshot, public ::testing::WithParamInterface<LanguageEnum> {};

TEST_P(DialogShots, EachDialogDrawsWithTextInsideItsButtons) {
  ASSERT_TRUE(backend->hasFont());
  // The language is set before the first dialog opens, and zh picks the matching message texts
  // below.
  UseLanguage(GetParam());
  const std::string lang = GetParam() == LanguageEnum::zh ? "zh" : "en";
  const bool zh = GetParam() == LanguageEnum::zh;

  CommonDialog::Confirm(
      zh ? "确定要认输吗？认输后本局判负。" : "Resign this game? It will count as a loss.", nullptr,
      nullptr);
  {
    // The dialog component sits on the second item of the top group. The pointer is good until the
    // Back at the end of the block.
    auto* d = stack->TopGroup()->items[1].Instance->GetComponent<CommonDialog>();
    auto f = Shoot("CommonDialog_" + lang);
    auto panel = RectOf(*d->ContentText->transform().parent());
    EXPECT_EQ(f->At(int(panel.x + 20), int(panel.y + 20)), kPanel);
    EXPECT_LT(f->At(10, 10).g, kGreen.g) << "the backdrop darkens the screen";
    ExpectLabelDrawn(*f, d->BtnConfirm.get(), kOk);
    ExpectLabelDrawn(*f, d->BtnCancel.get(), kCancel);
    ExpectFits(d->ConfirmText.get());
    ExpectFits(d->CancelText.get());
    // The panel's red is 250, so pixels with red under 120 can come from the lettering but not
    // from the bare panel.
    EXPECT_GT(f->Count(RectOf(*d->ContentText), [](Color32 c) { return c.r < 120; }), 50)
        << "content text";
    // Closing the dialog here makes the next one the top group when its own block looks it up.
    stack->Back(true);
  }
  NoticeDialog::Show(zh ? "公告" : "Notice",
                     zh ? "服务器将于今晚维护。" : "The server is down for upkeep tonight.");
  {
    auto* n = stack->TopGroup()->items[1].Instance->GetComponent<NoticeDialog>();
    auto f = Shoot("NoticeDialog_" + lang);
    ExpectLabelDrawn(*f, n->BtnConfirm.get(), kOk);
    ExpectFits(n->BtnConfirm->GetComponentInChildren<runtime::Text>());
    stack->Back(true);
  }
  BigCommonDialog::Show(true, nullptr);
  {
    auto* b = stack->TopGroup()->items[1].Instance->GetComponent<BigCommonDialog>();
    auto f = Shoot("BigCommonDialog_" + lang);
    ExpectLabelDrawn(*f, b->BtnConfirm.get(), kOk);
    ExpectFits(b->BtnConfirm->GetComponentInChildren<runtime::Text>());
    stack->Back(true);
  }
  QRCodeDialog::Show("https://example.org/user/center");
  {
    auto* q = stack->TopGroup()->items[1].Instance->GetComponent<QRCodeDialog>();
    auto f = Shoot("QRCodeDialog_" + lang);
    auto r = RectOf(*q->imgQRCode);
    // The top-left finder pattern: a dark ring with a light gap inside.
    EXPECT_LT(f->At(int(r.x + 3), int(r.y + 3)).r, 40);
    // Offsets are in twenty-firsts of the drawn size. For an image 210 pixels wide, this samples
    // 15 pixels in from the corner, in the light gap, and the next line samples 35 pixels in, in
    // the dark centre.
    EXPECT_GT(f->At(int(r.x + r.w / 21 * 1.5f), int(r.y + r.h / 21 * 1.5f)).r, 215);
    EXPECT_LT(f->At(int(r.x + r.w / 21 * 3.5f), int(r.y + r.h / 21 * 3.5f)).r, 40);
    stack->Back(true);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogShots,
                         ::testing::Values(LanguageEnum::zh, LanguageEnum::en),
                         [](const auto& info) {
                           // The result becomes part of the test's name, so it has to be unique
                           // per value and made of plain letters or digits.
                           return info.param == LanguageEnum::zh ? "zh" : "en";
                         });

}  // namespace
}  // namespace xq::framework::testing
