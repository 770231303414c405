// Throughput of the RPC client on an in-memory transport: a call is encoded,
// sent, answered at once by the transport, decoded, matched and completed in
// the next frame step; and server pushes decoded and routed to a handler.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/rpc/WsClient.h"
#include "runtime/core/TestDriver.h"

namespace {

using namespace xq;

// Answers every call the moment it is sent, as a server on the same host would.
class EchoTransport : public runtime::WsTransport {
 public:
  runtime::WsConnId Open(const std::string&,
                         std::shared_ptr<const runtime::WsEvents> events) override {
    events_ = std::move(events);
    events_->onOpen(1);
    return 1;
  }
  void Send(runtime::WsConnId, std::string text) override {
    size_t at = text.find("\"ID\":");
    if (at == std::string::npos) return;
    size_t end = text.find(',', at);
    std::string id = text.substr(at + 5, end - at - 5);
    events_->onMessage(1, "{\"T\":\"Resp\",\"ID\":" + id +
                              ",\"P\":{\"desk\":{\"id\":12,\"state\":1,\"players\":[{\"id\":1001,"
                              "\"name\":\"\\u5c0f\\u660e\",\"ready\":true},{\"id\":1002,"
                              "\"name\":\"guest\",\"ready\":false}]}}}");
  }
  void Close(runtime::WsConnId) override {}
  void Deliver(const std::string& text) { events_->onMessage(1, text); }

 private:
  std::shared_ptr<const runtime::WsEvents> events_;
};

void BM_CallRoundTrip(benchmark::State& state) {
  runtime::TestDriver d(0.001);
  auto transport = std::make_unique<EchoTransport>();
  framework::WsClient ws(std::move(transport));
  ws.URL = "ws://127.0.0.1:10000/";
  ws.Connect();
  d.Step();
  int completed = 0;
  auto param = json::JObject::New();
  param->Add("deskId", 12);
  param->Add("pwd", "");
  for (auto _ : state) {
    ws.Req("Desk.Join", param, [&](const framework::RPCResp& r) { completed += r.Success(); });
    d.Step();
  }
  if (completed != static_cast<int>(state.iterations()))
    state.SkipWithError("a call did not complete");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CallRoundTrip);

void BM_PushDispatch(benchmark::State& state) {
  runtime::TestDriver d(0.001);
  auto transport = std::make_unique<EchoTransport>();
  EchoTransport* net = transport.get();
  framework::WsClient ws(std::move(transport));
  ws.URL = "ws://127.0.0.1:10000/";
  runtime::Lifetime owner;
  int64_t moves = 0;
  ws.Router.Register(
      "Game", "OnAddMove",
      [&](const framework::RPCReqPtr& r) { moves += r->Param->Item("mv")->OptInt(0); },
      owner.Token());
  ws.Connect();
  d.Step();
  const std::string push =
      R"({"T":"Push","ID":0,"A":"Game.OnAddMove","P":{"mv":13398,"time":[12000,11000]}})";
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; i++) net->Deliver(push);
    d.Step();
  }
  benchmark::DoNotOptimize(moves);
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PushDispatch)->Arg(1)->Arg(64);

}  // namespace
