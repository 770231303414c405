/*
 * Keeps event listeners in one list per event id and calls them on a trigger. ClientEvent is the
 * guarded front: its calls reach the Events registry only while ClientLink reports a client. A
 * registration ends through its handle, through clearing its event or the whole registry, or when
 * a trigger finds its owner gone.
 */
#include "core/links/Events.h"

#include "core/links/ClientLink.h"
#include "runtime/core/Log.h"

using xq::runtime::Log;

namespace xq::core {

ClientEvent::ClientEvent(std::string_view name) : id_(++EvtID), name_(name) {}

ListenerHandle ClientEvent::Register(EventListener listener, runtime::OwnerToken owner) const {
  if (!ClientLink::ClientExists() || !listener) return 0;
  return Events::Ins().Register(*this, std::move(listener), std::move(owner));
}

void ClientEvent::Remove(ListenerHandle handle) const {
  if (ClientLink::ClientExists()) Events::Ins().Remove(*this, handle);
}

void ClientEvent::RemoveAll() const {
  if (ClientLink::ClientExists()) Events::Ins().RemoveAll(*this);
}

void ClientEvent::Trigger(const EventArgs& args) const {
  if (ClientLink::ClientExists()) Events::Ins().Trigger(*this, args);
}

Events& Events::Ins() {
  static Events ins;
  return ins;
}

ListenerHandle Events::Register(const ClientEvent& evt, EventListener listener,
                                runtime::OwnerToken owner) {
  // The counter is not reset by RemoveAll, so a handle kept from before a client restart cannot
  // remove a newer registration.
  ListenerHandle h = nextHandle_++;
  evtMap[evt.ID()].push_back({h, std::move(listener), std::move(owner)});
  return h;
}

void Events::Remove(const ClientEvent& evt, ListenerHandle handle) {
  auto it = evtMap.find(evt.ID());
  if (it == evtMap.end()) return;
  auto& list = it->second;
  for (auto r = list.begin(); r != list.end(); ++r) {
    if (r->handle == handle) {
      // The erase invalidates the iterator, so the loop has to end here; handles are unique, so no
      // second match is missed. A list emptied this way keeps its map entry.
      list.erase(r);
      return;
    }
  }
}

void Events::RemoveAll(const ClientEvent& evt) { evtMap.erase(evt.ID()); }

void Events::RemoveAll() { evtMap.clear(); }

size_t Events::ListenerCount(const ClientEvent& evt) const {
  auto it = evtMap.find(evt.ID());
  return it == evtMap.end() ? 0 : it->second.size();
}

void Events::Trigger(const ClientEvent& evt, const EventArgs& args) {
  auto it = evtMap.find(evt.ID());
  if (it == evtMap.end() || it->second.empty()) return;
  // Listeners may register or remove others; that counts from the next trigger.
  const std::vector<Registration> listeners = it->second;
  // Walks the copy: with A and B registered, B still runs in this trigger even if A removes it,
  // and a listener that A adds does not.
  for (const auto& r : listeners) {
    // Tested right before each call, so an owner destroyed by an earlier listener of the same
    // trigger is skipped as well.
    if (!runtime::OwnerAlive(r.owner)) {
      // Erases from the live list, not from the copy being walked, so the loop stays valid.
      Remove(evt, r.handle);
      continue;
    }
    try {
      r.fn(evt, args);
    } catch (const std::exception& e) {
      Log::Error("a listener of event " + std::to_string(evt.ID()) + " " + evt.Name() +
                 " failed: " + e.what());
    } catch (...) {
      Log::Error("a listener of event " + std::to_string(evt.ID()) + " " + evt.Name() +
                 " failed with an unknown exception");
    }
  }
}

}  // namespace xq::core
