#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace xq::gameserver {

// A player's report of another player ("User.Black").
struct PlayerReport {
  int64_t from = 0;
  int64_t uid = 0;
  int reason = 0;
  std::string content;
};

// A player's feedback text ("User.Feedback").
struct PlayerFeedback {
  int64_t from = 0;
  std::string content;
};

// The reports and feedback the players sent, bounded: past its limit the
// oldest entry goes. Any thread.
class ProfileBook {
 public:
  static constexpr size_t kMaxEntries = 2000;

  void Report(PlayerReport r) {
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(r));
    if (reports_.size() > kMaxEntries) reports_.erase(reports_.begin());
  }
  void Feedback(PlayerFeedback f) {
    std::lock_guard lock(mutex_);
    feedback_.push_back(std::move(f));
    if (feedback_.size() > kMaxEntries) feedback_.erase(feedback_.begin());
  }
  std::vector<PlayerReport> Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
  }
  std::vector<PlayerFeedback> Feedbacks() const {
    std::lock_guard lock(mutex_);
    return feedback_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<PlayerReport> reports_;
  std::vector<PlayerFeedback> feedback_;
};

}  // namespace xq::gameserver
