#pragma once

namespace xq::core {

// What the core services need to know of the client and its network module,
// set by them as they come and go (and by tests that stand in for them).
class ClientLink {
 public:
  // Client.Ins exists. Event calls pass through only while it does; when the
  // client goes, the event registry is emptied so that no listener of a
  // destroyed module or screen is called after a restart.
  static bool ClientExists();
  static void SetClientExists(bool exists);

  // Every module has run Init and Ready.
  static bool ClientInited();
  static void SetClientInited(bool inited);

  // The network module holds a successful login.
  static bool LoggedIn();
  static void SetLoggedIn(bool loggedIn);
};

}  // namespace xq::core
