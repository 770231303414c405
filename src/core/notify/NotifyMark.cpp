#include "core/notify/NotifyMark.h"

#include <exception>
#include <string>

#include "runtime/core/Log.h"

namespace xq::core {

NotifyMark::~NotifyMark() {
  // A lit mark that goes takes its share out of its parent's count.
  if (isNotify_)
    if (auto parent = parent_.lock()) parent->OnSubNotifyChange(false);
}

NotifyMark::ListenerId NotifyMark::AddOnChange(Listener listener) {
  if (!listener) return 0;
  ListenerId id = nextListener_++;
  listeners_.emplace_back(id, listener);
  listener(isNotify_);
  return id;
}

void NotifyMark::RemoveOnChange(ListenerId id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (it->first == id) {
      listeners_.erase(it);
      return;
    }
  }
}

void NotifyMark::ChangeNotify(bool isNotify) {
  if (isNotify == isNotify_) return;
  isNotify_ = isNotify;
  if (auto parent = parent_.lock()) parent->OnSubNotifyChange(isNotify);
  const auto listeners = listeners_;
  for (const auto& [id, fn] : listeners) {
    try {
      fn(isNotify);
    } catch (const std::exception& e) {
      runtime::Log::Error(std::string("a red-dot listener failed: ") + e.what());
    }
  }
}

void NotifyMark::SetParentNotify(const std::shared_ptr<NotifyMark>& parent) {
  auto old = parent_.lock();
  if (old == parent) return;
  if (isNotify_ && old) old->OnSubNotifyChange(false);
  parent_ = parent;
  if (isNotify_ && parent) parent->OnSubNotifyChange(true);
}

void NotifyMark::OnSubNotifyChange(bool notify) {
  // The count never drops below zero: after CleanSub the children that were
  // lit may still report going out, and must not leave the parent owing.
  if (notify)
    subNotifyCount_++;
  else if (subNotifyCount_ > 0)
    subNotifyCount_--;
  ChangeNotify(subNotifyCount_ > 0);
}

void NotifyMark::Reset() {
  ChangeNotify(false);
  parent_.reset();
  listeners_.clear();
}

void NotifyMark::CleanSub() {
  subNotifyCount_ = 0;
  ChangeNotify(false);
}

}  // namespace xq::core
