/*
 * Completes start-up inside Init itself, without reading the database.
 */
#include "core/client/StandInModules.h"

namespace xq::core {

void StandInModule::Init(const framework::JsonLiteDB&, Done done) {
  if (done) done();
}

}  // namespace xq::core
