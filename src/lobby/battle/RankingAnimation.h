#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Graphic.h"
#include "runtime/tween/Tween.h"

namespace xq::lobby {

// The light on the ranked-match button: a hand glides in and, where its
// move ends, a burst plays once; a band of light sweeps the button for
// `interval` seconds, then rests for `wait`. The burst is a copy of the
// `system` template and lives until it has played or the menu is covered.
class RankingAnimation final : public runtime::ComponentOf<RankingAnimation> {
 public:
  static constexpr const char* kTypeName = "RankingAnimation";
  // Seconds one burst plays.
  static constexpr float kBurstSeconds = 0.8f;

  runtime::Ref<runtime::Graphic> hand;
  runtime::Ref<runtime::RectTransform> handTran;
  // The sweeping band; its offset stands for the light's "_DeltaTime".
  runtime::Ref<runtime::RectTransform> flowLight;
  runtime::Ref<runtime::GameObject> system;
  float interval = 1.5f;
  float wait = 2.0f;

  float timer = 0, timer2 = 0, pass = 0;
  // The light's "_DeltaTime" as last set.
  float DeltaTime = 0;
  runtime::Ref<runtime::GameObject> particle;

  RankingAnimation() = default;
  RankingAnimation(const RankingAnimation& o) : ComponentOf(o) {}

  void ShowLight();
  // Whether the live burst is still playing.
  bool ParticlePlaying() const;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void startParticle();
  void destroyParticle();

  runtime::TweenPtr move_, fade_;
  float particleLeft_ = 0;
};

}  // namespace xq::lobby
