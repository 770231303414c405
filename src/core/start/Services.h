#pragma once

#include <memory>
#include <vector>

#include "runtime/scene/GameObject.h"

namespace xq::core {

class AdService;

// A UI-side service with state to write (on demand, when the app goes to the
// background and when it quits).
class IService {
 public:
  virtual ~IService() = default;
  virtual void Save() = 0;
};

// A UI-side service that only reads its state; it is never asked to save.
class IOnlyLoadService {
 public:
  virtual ~IOnlyLoadService() = default;
  virtual void Load() = 0;
};

// The registry of the UI-side services, on the scene object "Services[auto]".
// The ad service is the ad module's: it reads its configuration at each call
// and keeps nothing to save, so the list of services to save starts empty.
class Services final : public runtime::ComponentOf<Services> {
 public:
  static constexpr const char* kTypeName = "Services";
  static constexpr const char* kObjectName = "Services[auto]";

  // The services SaveServices writes, in order.
  static inline std::vector<std::shared_ptr<IService>> ServiceList;

  // The live client's ad service, or null while there is none.
  static AdService* Ad();

  // Creates the scene object "Services[auto]" with this component.
  static Services* LoadServices();
  // Asks every listed service to write its state, in list order; one that
  // fails is logged and the others still save.
  static void SaveServices();
};

}  // namespace xq::core
