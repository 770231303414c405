#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Lifetime.h"

namespace xq::core {

class ClientEvent;

// The arguments of one trigger; each event fixes its own (ints, bools,
// enumeration values, objects).
using EventArgs = std::vector<std::any>;
using EventListener = std::function<void(const ClientEvent&, const EventArgs&)>;
// Names one registration, for Remove. 0 is no registration.
using ListenerHandle = uint64_t;

// An event identity that modules and screens fire and listen to. Events are
// created once, by their owners' static initialisation, and live for the
// process. Every call does nothing while no client exists.
class ClientEvent {
 public:
  // The last identifier handed out; the first event created gets 1.
  static inline int EvtID = 0;

  explicit ClientEvent(std::string_view name = {});
  ClientEvent(const ClientEvent&) = delete;
  ClientEvent& operator=(const ClientEvent&) = delete;

  int ID() const { return id_; }
  const std::string& Name() const { return name_; }

  // The same listener registered twice is called twice. An owner whose life
  // has ended is never called.
  ListenerHandle Register(EventListener listener, runtime::OwnerToken owner = {}) const;
  void Remove(ListenerHandle handle) const;
  void RemoveAll() const;
  void Trigger(const EventArgs& args = {}) const;

 private:
  int id_;
  std::string name_;
};

}  // namespace xq::core
