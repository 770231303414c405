#pragma once

#include "runtime/scene/GameObject.h"

namespace xq::framework {

class UIGroup;

// Groups the focus items below it: a move stays among the items of the
// current item's root (or of every root of the same non-zero RootLayer), and
// the root with the highest PriorityLevel, registered last, holds the focus.
class FocusRoot final : public runtime::ComponentOf<FocusRoot> {
 public:
  static constexpr const char* kTypeName = "FocusRoot";
  int PriorityLevel = 0;
  int RootLayer = 0;
  void Fields(runtime::FieldVisitor& v) override;

  // Gives a new UI group's container object a root of its own, so that each
  // screen group is focused as a whole. The root UI stack calls it for every
  // group it makes in television mode; null when the group has no container.
  static FocusRoot* AddToGroup(UIGroup& group);
};

}  // namespace xq::framework
