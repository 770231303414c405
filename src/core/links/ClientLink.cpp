/*
 * Holds one process-wide set of flags about the client and its login. They are plain stored values
 * except that the client's going also resets the other two and empties the event registry.
 */
#include "core/links/ClientLink.h"

#include "core/links/Events.h"

namespace xq::core {

namespace {

struct LinkState {
  bool exists = false;
  bool inited = false;
  bool loggedIn = false;
};

LinkState& State() {
  static LinkState s;
  return s;
}

}  // namespace

bool ClientLink::ClientExists() { return State().exists; }

void ClientLink::SetClientExists(bool exists) {
  // Runs only on the change from existing to gone; reporting an absent client as absent again
  // leaves the registry alone.
  if (!exists && State().exists) Events::Ins().RemoveAll();
  State().exists = exists;
  if (!exists) {
    State().inited = false;
    State().loggedIn = false;
  }
}

bool ClientLink::ClientInited() { return State().inited; }
void ClientLink::SetClientInited(bool inited) { State().inited = inited; }

bool ClientLink::LoggedIn() { return State().loggedIn; }
void ClientLink::SetLoggedIn(bool loggedIn) { State().loggedIn = loggedIn; }

}  // namespace xq::core
