/*
 * Applies the activity query's reply to the config. DispatchReq passes on replies to that action
 * only, OnQuery checks for success and an object, and UpdateActivityList adds or drops one
 * activity per member before the index is saved.
 */
#include "shop/events/ActivityVo.h"

#include <charconv>
#include <exception>
#include <optional>

#include "core/client/EventManager.h"
#include "runtime/core/Log.h"
#include "shop/events/ActivityConfig.h"
#include "shop/events/ActivityProxy.h"

namespace xq::shop {

using runtime::Log;

namespace {

// The whole text as a decimal int, or none.
std::optional<int> DecimalId(const std::string& text) {
  int v = 0;
  const char* end = text.data() + text.size();
  // "12" gives 12, while "12a" leaves p short of the end and a number too large for int sets ec;
  // both give none.
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

}  // namespace

void ActivityVo::DispatchReq(const std::string& action, const framework::RPCResp& resp) {
  if (action == ActivityProxy::kQuery) OnQuery(resp);
}

void ActivityVo::OnQuery(const framework::RPCResp& resp) {
  if (!resp.Success()) return;
  if (json::JObjectPtr reply = resp.Ret ? resp.Ret->GetObject() : nullptr) {
    UpdateActivityList(*reply);
  } else {
    // The event below still fires in this case, as the request itself succeeded.
    Log::Error("Activity.Query: the reply is not an object; nothing applied");
  }
  core::EventManager::Activity_FindActivity.Trigger();
}

void ActivityVo::UpdateActivityList(const json::JObject& reply) {
  if (!config_) return;
  bool changed = false;
  for (const std::string& name : reply.KeyList()) {
    std::optional<int> id = DecimalId(name);
    if (!id) {
      Log::Error("Activity.Query: member \"" + name + "\" is no activity id; skipped");
      continue;
    }
    json::JTokenPtr value = reply.Item(name);
    if (json::JObjectPtr doc = value->GetObject()) {
      // Caught per member, so one malformed document does not stop the rest of the reply.
      try {
        // The call stands left of ||, else a changed that is already true would skip it.
        changed = config_->AddActivity(*id, *doc, true) || changed;
      } catch (const std::exception& e) {
        Log::Error("Activity.Query: activity " + name + " cannot be read: " + e.what());
      }
    } else {
      changed = config_->RemoveActivity(*id) || changed;
    }
  }
  if (changed) config_->SaveIndex();
}

}  // namespace xq::shop
