#pragma once

#include <functional>

namespace xq::json {
class JToken;
}

namespace xq::board {

// The server side of the endgame chapters. The client core implements it with
// the network module ("User.UnlockEndGameChapter" {"index": chapter}, blocking
// with the wait indicator, no retry) and registers it with the endgame book.
class EndGameServer {
 public:
  // ok: the server unlocked the chapter; result: the reply's result object
  // (the player's new item amounts), null when absent or on failure.
  using UnlockReply = std::function<void(bool ok, const json::JToken* result)>;

  virtual ~EndGameServer() = default;
  virtual void UnlockChapter(int chapter, UnlockReply reply) = 0;
};

}  // namespace xq::board
