#pragma once

#include "core/links/BaseModule.h"

namespace xq::core {

// A module that starts at once and does nothing else: it takes the place of
// a neighbour layer's module that no factory was given for, and tests use it
// to stand in for a module.
class StandInModule : public BaseModule {
 public:
  void Init(const framework::JsonLiteDB& db, Done done) override;
};

}  // namespace xq::core
