#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ws/WsTransport.h"

namespace xq::test {

// The network a FakeTransport talks to: the test plays the server through it,
// opening, feeding and dropping connections by hand on the test's thread.
class FakeNet {
 public:
  struct Conn {
    std::string url;
    std::shared_ptr<const runtime::WsEvents> events;
    std::vector<std::string> sent;
    bool closedByClient = false;
  };

  runtime::WsConnId Last() const { return conns_.empty() ? 0 : conns_.rbegin()->first; }
  size_t OpenCount() const { return conns_.size(); }
  Conn& At(runtime::WsConnId id) { return conns_.at(id); }
  std::vector<std::string>& Sent(runtime::WsConnId id) { return conns_.at(id).sent; }

  void Accept(runtime::WsConnId id) { At(id).events->onOpen(id); }
  void Deliver(runtime::WsConnId id, const std::string& text) {
    At(id).events->onMessage(id, text);
  }
  void Error(runtime::WsConnId id, const std::string& what) { At(id).events->onError(id, what); }
  void Drop(runtime::WsConnId id) { At(id).events->onClose(id); }
  // Fails the latest connection attempt the way a refused connect does.
  void Refuse() {
    Error(Last(), "connection refused");
    Drop(Last());
  }

 private:
  friend class FakeTransport;
  std::map<runtime::WsConnId, Conn> conns_;
  runtime::WsConnId next_ = 1;
};

class FakeTransport : public runtime::WsTransport {
 public:
  explicit FakeTransport(std::shared_ptr<FakeNet> net) : net_(std::move(net)) {}

  runtime::WsConnId Open(const std::string& url,
                         std::shared_ptr<const runtime::WsEvents> events) override {
    runtime::WsConnId id = net_->next_++;
    net_->conns_[id] = {url, std::move(events), {}, false};
    return id;
  }
  void Send(runtime::WsConnId id, std::string text) override {
    net_->conns_.at(id).sent.push_back(std::move(text));
  }
  void Close(runtime::WsConnId id) override { net_->conns_.at(id).closedByClient = true; }

 private:
  std::shared_ptr<FakeNet> net_;
};

}  // namespace xq::test
