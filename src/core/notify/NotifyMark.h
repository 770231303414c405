#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace xq::core {

// One red dot of the interface: a flag a module sets when something waits for
// the player, followed by badge widgets. Marks form a tree: a parent is lit
// while at least one child is, so a dot on a menu button can stand for the
// dots inside it. Parents are held weakly, so a child never keeps a dead
// parent. Main thread only.
class NotifyMark {
 public:
  using Listener = std::function<void(bool)>;
  using ListenerId = int;

  NotifyMark() = default;
  NotifyMark(const NotifyMark&) = delete;
  NotifyMark& operator=(const NotifyMark&) = delete;
  ~NotifyMark();

  bool IsNotify() const { return isNotify_; }
  explicit operator bool() const { return isNotify_; }
  std::shared_ptr<NotifyMark> ParentMark() const { return parent_.lock(); }
  int SubNotifyCount() const { return subNotifyCount_; }

  // Adds a listener and calls it at once with the current state.
  ListenerId AddOnChange(Listener listener);
  void RemoveOnChange(ListenerId id);

  // Changes the state; the parent's count and state are updated before this
  // mark's listeners run. Nothing happens when the state stays.
  void ChangeNotify(bool isNotify);
  // Moves the mark under another parent (or none), carrying its lit state.
  void SetParentNotify(const std::shared_ptr<NotifyMark>& parent);
  // Reports a child's change by hand.
  void OnSubNotifyChange(bool notify);
  // Unlights (updating the parent), then drops the parent and all listeners.
  void Reset();
  // Forgets the lit children and unlights.
  void CleanSub();

 private:
  std::weak_ptr<NotifyMark> parent_;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextListener_ = 1;
  int subNotifyCount_ = 0;
  bool isNotify_ = false;
};

// True when the mark exists and is lit.
inline bool IsLit(const std::shared_ptr<NotifyMark>& mark) { return mark && mark->IsNotify(); }

}  // namespace xq::core
