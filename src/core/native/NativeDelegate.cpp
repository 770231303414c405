#include "core/native/NativeDelegate.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace xq::core {

namespace {
// The last callback id handed out in this process.
std::atomic<int> cbID{0};
}  // namespace

int NativeDelegate::WrapCallback(Handler cb) {
  if (!cb) return -1;
  int id = ++cbID;
  if (id <= 0 || id == INT_MAX) {
    // After two thousand million calls: start again at 1 rather than overflow.
    cbID = 1;
    id = 1;
  }
  cbList[id] = std::move(cb);
  return id;
}

json::JObjectPtr NativeDelegate::ParseContent(const std::string& content) {
  return json::JObject::OptParse(content, json::JObjectPtr());
}

void NativeDelegate::run(const Handler& h, const json::JObjectPtr& content, const char* what) {
  try {
    h(content);
  } catch (const std::exception& e) {
    runtime::Log::Error(std::string("[Native] ") + what + " handler failed: " + e.what());
  } catch (...) {
    runtime::Log::Error(std::string("[Native] ") + what + " handler failed");
  }
}

void NativeDelegate::OnCallback(int id, const std::string& content) {
  auto it = cbList.find(id);
  if (it == cbList.end()) return;
  Handler h = std::move(it->second);
  cbList.erase(it);
  runtime::FrameLoop::Ins().NextFrame(
      [h = std::move(h), content] { run(h, ParseContent(content), "callback"); }, life_.Token());
}

void NativeDelegate::OnEvent(const std::string& evt, const std::string& content) {
  auto it = evtList.find(evt);
  if (it == evtList.end() || it->second.empty()) return;
  // A handler may register or remove others; this event goes to the ones
  // registered when it came.
  auto handlers = it->second;
  json::JObjectPtr parsed = ParseContent(content);
  for (const auto& [id, h] : handlers) run(h, parsed, evt.c_str());
}

NativeDelegate::EventHandlerId NativeDelegate::RegisterEvent(const std::string& evt,
                                                             Handler handler) {
  if (!handler) return 0;
  EventHandlerId id = ++lastEventHandler_;
  evtList[evt].emplace_back(id, std::move(handler));
  return id;
}

void NativeDelegate::RemoveEvent(const std::string& evt, EventHandlerId id) {
  auto it = evtList.find(evt);
  if (it == evtList.end()) return;
  auto& list = it->second;
  auto pos = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; });
  if (pos != list.end()) list.erase(pos);
}

void AndroidDelegate::onCallback(int id, const std::string& content) {
  if (std::this_thread::get_id() == mainThread_) {
    if (auto d = target_.lock()) d->OnCallback(id, content);
    return;
  }
  runtime::FrameLoop::PostToMain([target = target_, id, content] {
    if (auto d = target.lock()) d->OnCallback(id, content);
  });
}

void AndroidDelegate::onEvent(const std::string& evt, const std::string& content) {
  if (std::this_thread::get_id() == mainThread_) {
    if (auto d = target_.lock()) d->OnEvent(evt, content);
    return;
  }
  runtime::FrameLoop::PostToMain([target = target_, evt, content] {
    if (auto d = target.lock()) d->OnEvent(evt, content);
  });
}

}  // namespace xq::core
