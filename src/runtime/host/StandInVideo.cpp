/*
 * Builds an overlay that counts down and reports once whether it ran to its end. The close button
 * and a timer on the frame loop both lead to the same finish step, and a shared flag lets only the
 * first of them through. That step hides and destroys the overlay before it tells the caller.
 * Progress depends on the frame loop being run.
 */
#include "runtime/host/StandInVideo.h"

#include <cmath>
#include <memory>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::runtime {

namespace {

// Anchors at opposite corners with a zero size delta make the object exactly as large as its
// parent, at any size.
void Fill(GameObject& o) {
  o.transform().SetAnchorMin({0, 0});
  o.transform().SetAnchorMax({1, 1});
  o.transform().SetSizeDelta({0, 0});
}

Text* Label(GameObject& parent, const char* name, const std::string& text, int size) {
  GameObject* o = GameObject::Create(name, &parent);
  Fill(*o);
  auto* t = o->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->alignment = TextAnchor::MiddleCenter;
  t->SetColor(Color::White());
  // Keeps the text from taking the touch, so a press on the "X" is left to the button beneath it.
  t->SetRaycastTarget(false);
  return t;
}

// Rounds up, so 4.2 seconds left shows "Video 5 s" and 0 appears only when the time is over; a
// late tick with a negative rest also shows 0.
std::string Countdown(double left) {
  return "Video " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, left)))) + " s";
}

}  // namespace

GameObject* ShowStandInVideo(double seconds, std::function<void(bool)> done) {
  GameObject* root = GameObject::Create("StandInVideo");
  root->AddComponent<Canvas>()->SetSortingOrder(1000);
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  GameObject* back = GameObject::Create("Screen", root);
  Fill(*back);
  // Raycast target: the screens below take no touch while it plays.
  back->AddComponent<Image>()->SetColor({0.05f, 0.05f, 0.08f, 0.96f});
  Text* count = Label(*back, "Countdown", Countdown(seconds), 48);

  GameObject* close = GameObject::Create("BtnClose", back);
  // Anchor and pivot are both the top right corner, so the offset below is a margin of 24 units
  // from the two edges.
  close->transform().SetAnchorMin({1, 1});
  close->transform().SetAnchorMax({1, 1});
  close->transform().SetPivot({1, 1});
  close->transform().SetSizeDelta({96, 96});
  close->transform().SetAnchoredPosition({-24, -24});
  close->AddComponent<Image>()->SetColor({0.3f, 0.3f, 0.35f, 1});
  auto* button = close->AddComponent<Button>();
  Label(*close, "Label", "X", 44);

  // Whichever comes first, the end or the close, answers once.
  auto finished = std::make_shared<bool>(false);
  // Copied into both the listener and the timer, which is why the flag is shared and not a plain
  // captured bool. It is set before done runs, so a second call from within done does nothing.
  auto finish = [root, finished, done](bool watched) {
    if (*finished) return;
    *finished = true;
    root->SetActive(false);
    GameObject::Destroy(root);
    if (done) done(watched);
  };
  button->onClick.AddListener([finish] { finish(false); }, root->Token());
  FrameLoop& loop = FrameLoop::Ins();
  const double end = loop.Time() + seconds;
  Ref<Text> label(count);
  loop.Every(
      0.25,
      [label, end] {
        // Computed from the fixed end time instead of counted down per tick, so late ticks add no
        // drift.
        if (label) label->SetText(Countdown(end - FrameLoop::Ins().Time()));
      },
      root->Token());
  loop.After(
      seconds, [finish] { finish(true); }, root->Token());
  return root;
}

}  // namespace xq::runtime
