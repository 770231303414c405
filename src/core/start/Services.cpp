/*
 * Creates the registry's scene object, hands out the ad service and saves the listed services one
 * by one.
 */
#include "core/start/Services.h"

#include <exception>
#include <string>

#include "core/ads/AdService.h"
#include "runtime/core/Log.h"

namespace xq::core {

AdService* Services::Ad() { return AdService::Ins(); }

Services* Services::LoadServices() {
  runtime::GameObject* o = runtime::GameObject::Create(kObjectName);
  return o->AddComponent<Services>();
}

void Services::SaveServices() {
  for (const auto& service : ServiceList) {
    if (!service) continue;
    // Catches only std::exception types; anything else thrown leaves the loop and reaches the
    // caller.
    try {
      service->Save();
    } catch (const std::exception& e) {
      runtime::Log::Error(std::string("Services: a service failed to save: ") + e.what());
    }
  }
}

}  // namespace xq::core
