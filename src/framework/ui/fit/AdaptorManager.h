#pragma once

#include <vector>

#include "runtime/scene/GameObject.h"

namespace xq::framework {

class ComponentAdaptor;

// Watches the screen's shape and, when it turns between portrait and
// landscape, applies every registered adaptor's values for the new shape.
// It is also the app-wide portrait/landscape test.
class AdaptorManager final : public runtime::ComponentOf<AdaptorManager> {
 public:
  static constexpr const char* kTypeName = "AdaptorManager";
  static constexpr const char* kAutoName = "AdaptorManager(AUTO)";

  // The live manager; one is made on first use (kept across scene loads).
  static AdaptorManager& Instance();
  // The live manager, or null; never makes one.
  static AdaptorManager* Existing();
  // Landscape when the screen is less high than wide; a square is portrait.
  static bool IsLandscape();

  // Appends an adaptor not yet registered and applies it at once.
  void Register(ComponentAdaptor* a);
  void Remove(ComponentAdaptor* a);
  // Applies every registered adaptor, in registration order.
  void OnChange();

  bool currentState() const { return currentState_; }
  size_t AdaptorCount() const { return adaptors_.size(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<runtime::Ref<ComponentAdaptor>> adaptors_;
  bool currentState_ = false;
};

}  // namespace xq::framework
