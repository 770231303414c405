/*
 * Plays the light of the ranked-match button in two independent parts. ShowLight restarts the
 * hand's move and fade, and the end of the move starts a burst copied from system, which Update
 * counts down and removes. Update also runs the band's cycle of sweep and rest, whether or not
 * ShowLight was called.
 */
#include "lobby/battle/RankingAnimation.h"

#include "lobby/battle/BattleSelectBoard.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/tween/Tweens.h"

namespace xq::lobby {

void RankingAnimation::ShowLight() {
  if (!hand) return;
  // Tweens left from an earlier call would go on working on the hand against the new ones.
  if (move_) move_->Kill();
  if (fade_) fade_->Kill();
  runtime::RectTransform& t = hand->transform();
  t.SetLocalPosition({-500, 500, 0});
  runtime::Color c = hand->color();
  c.a = 0;
  hand->SetColor(c);
  move_ = runtime::TweenLocalMove(t, runtime::Vector3{-24.6f, -9, 0}, 0.3f);
  move_->SetEase(runtime::Ease::Linear);
  fade_ = runtime::TweenFade(*hand, 1, 0.25f);
  // The burst comes only where the move ends, so showing the light again
  // (each time the menu comes back) never leaves a second one behind.
  runtime::OwnerToken alive = Token();
  // The tween may end after this component is gone; the token is tested before this is used.
  move_->OnComplete([this, alive] {
    if (!alive.expired()) startParticle();
  });
}

void RankingAnimation::startParticle() {
  destroyParticle();
  if (!system) return;
  runtime::GameObject* parent =
      system->transform().parent() ? &system->transform().parent()->gameObject() : nullptr;
  // The copy gets the template's own parent, so it is placed in the same local space as the
  // template.
  runtime::GameObject* copy = runtime::GameObject::Instantiate(*system, parent);
  copy->SetName("Particle");
  if (handTran) {
    const runtime::Vector3 at = handTran->localPosition();
    copy->transform().SetLocalPosition({at.x, at.y, 0});
  }
  copy->transform().SetLocalScale({0.4f, 0.4f, 1});
  copy->SetActive(true);
  // Our drawn burst: a ring that grows and fades once.
  runtime::TweenScale(copy->transform(), runtime::Vector3{1.4f, 1.4f, 1}, kBurstSeconds);
  if (auto* g = copy->GetComponent<runtime::Graphic>()) runtime::TweenFade(*g, 0, kBurstSeconds);
  particle = copy;
  particleLeft_ = kBurstSeconds;
}

bool RankingAnimation::ParticlePlaying() const { return particle && particleLeft_ > 0; }

void RankingAnimation::destroyParticle() {
  if (particle) {
    // Switched off first, so the burst leaves the screen even if the removal itself comes later.
    particle->SetActive(false);
    runtime::GameObject::Destroy(particle.get());
  }
  particle = nullptr;
  particleLeft_ = 0;
}

void RankingAnimation::Update() {
  const float dt = static_cast<float>(runtime::FrameLoop::Ins().DeltaTime());
  BattleSelectBoard* board = BattleSelectBoard::ins.get();
  if (board && board->offLight && particle) {
    destroyParticle();
    board->offLight = false;
  }
  if (particle) {
    particleLeft_ -= dt;
    if (particleLeft_ <= 0) destroyParticle();
  }
  // timer fills during the sweep and timer2 during the rest: with 1.5 and 2.0 a cycle takes about
  // 3.5 seconds. pass is not reset with them, so DeltaTime keeps growing, but only while the band
  // sweeps.
  if (timer < interval) {
    timer += dt;
    pass += dt;
    DeltaTime = pass;
  } else {
    timer2 += dt;
    if (timer2 >= wait) {
      timer = 0;
      timer2 = 0;
    }
  }
  if (flowLight) {
    // The band crosses its parent once per interval of sweeping time.
    const float width =
        flowLight->parent() ? flowLight->parent()->sizeDelta().x : flowLight->sizeDelta().x;
    // The last step can carry timer past interval, so the share is capped at 1 and the band rests
    // at the far end. With a width of 200 and timer at 0.75 of 1.5, the share is 0.5 and x is 0;
    // the ends are -100 and 100.
    const float share = interval > 0 ? timer / interval : 1;
    flowLight->SetAnchoredPosition({-width / 2 + width * (share > 1 ? 1 : share), 0});
  }
}

void RankingAnimation::OnDisable() {
  // The burst hangs under the template's parent and would stay on screen, as nothing counts it
  // down once Update stops.
  destroyParticle();
  ComponentOf::OnDisable();
}

void RankingAnimation::Fields(runtime::FieldVisitor& v) {
  v.Reference("hand", runtime::SlotFor(hand));
  v.Reference("handTran", runtime::SlotFor(handTran));
  v.Reference("flowLight", runtime::SlotFor(flowLight));
  v.Reference("system", runtime::SlotFor(system));
  v.Float("interval", interval);
  v.Float("wait", wait);
}

}  // namespace xq::lobby
