#pragma once

#include <memory>

#include "runtime/scene/DrawList.h"
#include "runtime/scene/TextMeasurer.h"

namespace xq::runtime {

// Where a frame's draw list goes. The scene lays out its tree, fills a
// DrawList in the Draw phase and hands it to the backend, which paints it
// (a window) or keeps it (headless). The backend also supplies the window
// size and the font metrics used for layout.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Size of the drawable area in pixels.
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual const TextMeasurer& Measurer() const = 0;
  // Paints (or records) one frame's commands.
  virtual void Execute(const DrawList& list) = 0;
};

// A backend with no display: it records the last frame's list for tests.
class HeadlessBackend : public RenderBackend {
 public:
  explicit HeadlessBackend(int width = 720, int height = 1280) : width_(width), height_(height) {}

  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  const TextMeasurer& Measurer() const override { return measurer_; }
  void Execute(const DrawList& list) override {
    last_ = list;
    frames_++;
  }

  const DrawList& LastFrame() const { return last_; }
  int FramesDrawn() const { return frames_; }

 private:
  int width_, height_;
  FixedTextMeasurer measurer_;
  DrawList last_;
  int frames_ = 0;
};

}  // namespace xq::runtime
