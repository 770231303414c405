#pragma once

#include "board/endgame/EndGameServer.h"

namespace xq::game {

class EndGameProxy;

// The endgame book's server side: each unlock is a request of the endgame
// module's proxy. A reply that arrives after the proxy has gone is dropped.
class EndGameUnlockServer : public board::EndGameServer {
 public:
  // The proxy must outlive this object.
  explicit EndGameUnlockServer(EndGameProxy* proxy) : proxy_(proxy) {}

  void UnlockChapter(int chapter, UnlockReply reply) override;

 private:
  EndGameProxy* proxy_;
};

}  // namespace xq::game
