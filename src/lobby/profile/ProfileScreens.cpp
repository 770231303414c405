/*
 * Registers the profile and settings components, rows and toggles included, with the component
 * registry under their type names. Each registration is guarded by a lookup, which makes repeated
 * calls harmless.
 */
#include "lobby/profile/ProfileScreens.h"

#include "lobby/profile/CDKeyDialog.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "lobby/profile/GuideBtnShow.h"
#include "lobby/profile/HistoryDialog.h"
#include "lobby/profile/InformDialog.h"
#include "lobby/profile/LocationDialog.h"
#include "lobby/settings/AgeReminderDialog.h"
#include "lobby/settings/ChooseLangDialog.h"
#include "lobby/settings/IntroDialog.h"
#include "lobby/settings/PostInfoItem.h"
#include "lobby/settings/ReportDialog.h"
#include "lobby/settings/SettingDialog.h"
#include "lobby/settings/SettingToggle.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::lobby {

namespace {

// T needs a kTypeName, which serves as the lookup key: if that name is already registered, the
// existing entry stays and T is not registered again.
template <class T>
void Once() {
  if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
}

}  // namespace

void AddProfileScreens() {
  Once<ChangeNickDialog>();
  Once<AgeReminderDialog>();
  Once<LocationDialog>();
  Once<ProvinceItem>();
  Once<CityItem>();
  Once<SettingDialog>();
  Once<SettingToggle>();
  Once<ChooseLangDialog>();
  Once<IntroDialog>();
  Once<ReportDialog>();
  Once<InformDialog>();
  Once<HistoryDialog>();
  Once<PostInfoItem>();
  Once<GuideBtnShow>();
  Once<GuideMobileDialog>();
  Once<CDKeyDialog>();
}

}  // namespace xq::lobby
