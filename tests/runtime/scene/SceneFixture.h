/*
 * Gives scene tests a headless UI with one laid-out canvas, plus helpers that place objects on it.
 * The driver is a member declared before the canvas, so it exists when the constructor creates
 * objects. Tests build their tree under the canvas, then run a layout or a step before reading
 * results.
 */
#pragma once

#include <gtest/gtest.h>

#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Layout.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/UiTestDriver.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::runtime::testing {

// A headless scene with one canvas at one canvas unit per pixel.
class SceneTest : public ::testing::Test {
 protected:
  explicit SceneTest(int w = 720, int h = 1280) : ui(w, h) {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* s = canvas->AddComponent<CanvasScaler>();
    // Constant pixel size keeps canvas units equal to pixels on a screen of any size.
    s->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    Scene::Ins().LayoutNow();
  }

  // A child of `parent` placed by its anchors, pivot, size and position.
  static GameObject* Box(const char* name, GameObject* parent, Vector2 size, Vector2 pos = {},
                         Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
    // Both anchors get the same point, so the size delta is the box's real size and does not
    // depend on the parent's.
    GameObject* o = GameObject::Create(name, parent);
    auto& t = o->transform();
    t.SetAnchorMin(anchor);
    t.SetAnchorMax(anchor);
    t.SetPivot(pivot);
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(pos);
    return o;
  }

  static Button* MakeButton(const char* name, GameObject* parent, Vector2 size, Vector2 pos = {}) {
    // The box keeps the default centre anchor and pivot, so pos is the offset from the parent's
    // centre.
    GameObject* o = Box(name, parent, size, pos);
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
  }

  UiTestDriver ui;
  GameObject* canvas = nullptr;
};

}  // namespace xq::runtime::testing
