#pragma once

#include <unordered_map>
#include <vector>

#include "core/links/ClientEvent.h"

namespace xq::core {

// The process-wide registry of event listeners, one list per event id. It
// outlives restarts of the client. Main thread only.
class Events {
 public:
  static Events& Ins();

  ListenerHandle Register(const ClientEvent& evt, EventListener listener,
                          runtime::OwnerToken owner = {});
  void Remove(const ClientEvent& evt, ListenerHandle handle);
  void RemoveAll(const ClientEvent& evt);
  void RemoveAll();
  // Calls the listeners registered when the trigger starts, in registration
  // order. A listener that throws is logged and the others still run.
  void Trigger(const ClientEvent& evt, const EventArgs& args);

  // Whether the event has an entry (possibly with no listener left).
  bool HasEntry(const ClientEvent& evt) const { return evtMap.count(evt.ID()) > 0; }
  size_t ListenerCount(const ClientEvent& evt) const;

 private:
  struct Registration {
    ListenerHandle handle;
    EventListener fn;
    runtime::OwnerToken owner;
  };
  std::unordered_map<int, std::vector<Registration>> evtMap;
  ListenerHandle nextHandle_ = 1;
};

}  // namespace xq::core
