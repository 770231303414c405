/*
 * Builds the typed arguments handed to a host and keeps the one host the process shares. Each
 * factory for a plain value turns it into text at once, so a reader meets one form whatever the
 * kind; maps and receivers keep their payload in fields of their own. The shared host sits in a
 * function-local static, and CurrentHost and InstallHost take the same mutex around it.
 */
#include "runtime/host/NativeHost.h"

#include <charconv>
#include <mutex>
#include <utility>

namespace xq::runtime {

namespace {
std::mutex& hostMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<NativeHost>& hostSlot() {
  static std::shared_ptr<NativeHost> host;
  return host;
}
HostArg make(HostArg::Kind kind, std::string text) {
  HostArg a;
  a.kind = kind;
  a.text = std::move(text);
  return a;
}
}  // namespace

HostArg HostArg::String(std::string_view s) { return make(Kind::String, std::string(s)); }
HostArg HostArg::Int(int32_t v) { return make(Kind::Int, std::to_string(v)); }
HostArg HostArg::Long(int64_t v) { return make(Kind::Long, std::to_string(v)); }
HostArg HostArg::Bool(bool v) { return make(Kind::Bool, v ? "true" : "false"); }
// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// 0.1 gives "0.1". It adds no terminator, hence the string ends at r.ptr.
HostArg HostArg::Double(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return make(Kind::Double, std::string(buf, r.ptr));
}
HostArg HostArg::JsonArray(std::string_view jsonText) {
  return make(Kind::JsonArray, std::string(jsonText));
}
HostArg HostArg::Map(std::vector<HostMapEntry> entries) {
  HostArg a = make(Kind::Map, {});
  a.entries = std::move(entries);
  return a;
}
HostArg HostArg::Bytes(std::string bytes) { return make(Kind::Bytes, std::move(bytes)); }
HostArg HostArg::Receiver(std::shared_ptr<IHostReceiver> r) {
  HostArg a = make(Kind::Receiver, {});
  a.receiver = std::move(r);
  return a;
}

std::string HostArg::ToText() const {
  switch (kind) {
    case Kind::Map: {
      std::string s = "{";
      for (size_t i = 0; i < entries.size(); i++) {
        if (i) s += ", ";
        s += entries[i].key + "=" + entries[i].value.ToText();
      }
      return s + "}";
    }
    case Kind::Bytes: {
      std::string s = "<";
      s += std::to_string(text.size());
      return s + " bytes>";
    }
    case Kind::Receiver:
      return "<receiver>";
    default:
      return text;
  }
}

// The kind decides, not the text: String("5") gives 0.
int64_t HostArg::AsLong() const {
  if (kind != Kind::Int && kind != Kind::Long) return 0;
  int64_t v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

std::shared_ptr<NativeHost> CurrentHost() {
  std::lock_guard lock(hostMutex());
  return hostSlot();
}

std::shared_ptr<NativeHost> InstallHost(std::shared_ptr<NativeHost> host) {
  std::lock_guard lock(hostMutex());
  // The swap leaves the old host in the parameter, so if its last reference goes, it is destroyed
  // after the lock is released.
  std::swap(hostSlot(), host);
  return host;
}

}  // namespace xq::runtime
