/*
 * Calls the done callback before Init returns; the database goes unread.
 */
#include "core/client/StandInModule.h"

namespace xq::core {

void StandInModule::Init(const framework::JsonLiteDB&, Done done) {
  if (done) done();
}

}  // namespace xq::core
