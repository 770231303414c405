#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

namespace xq::lobby {

// One star slot of the tier badge: an unlit and a lit picture.
class RankStar : public runtime::ComponentOf<RankStar> {
 public:
  static constexpr const char* kTypeName = "RankStar";
  // How long a lit star's pop lasts, from 1.2 times its size back to its size.
  static constexpr float kPopSeconds = 0.3f;

  runtime::Ref<runtime::GameObject> grayStar;
  runtime::Ref<runtime::GameObject> lightStar;

  RankStar() = default;
  RankStar(const RankStar& o);

  // The lit picture when show, else the unlit one; with tween a lit star pops.
  void Show(bool show, bool tween);
  // Shows or hides the whole slot.
  void HideParent(bool show);
  bool Lit() const;

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;
};

}  // namespace xq::lobby
