#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xq::runtime {

// Where the host sends its answers: a callback answer for an id the client
// handed out, or a named event. The host may call from any thread.
class IHostReceiver {
 public:
  virtual ~IHostReceiver() = default;
  virtual void onCallback(int id, const std::string& content) = 0;
  virtual void onEvent(const std::string& evt, const std::string& content) = 0;
};

struct HostMapEntry;

// One argument of a host method, as the host receives it: its kind and its
// value as text (decimal numbers, "true"/"false", JSON text for a JSON array,
// the raw bytes for a byte array). A map carries its entries; the callback
// interface carries the receiver.
struct HostArg {
  enum class Kind { String, Int, Long, Bool, Double, JsonArray, Map, Bytes, Receiver };

  Kind kind = Kind::String;
  std::string text;
  std::vector<HostMapEntry> entries;
  std::shared_ptr<IHostReceiver> receiver;

  static HostArg String(std::string_view s);
  static HostArg Int(int32_t v);
  static HostArg Long(int64_t v);
  static HostArg Bool(bool v);
  static HostArg Double(double v);
  static HostArg JsonArray(std::string_view jsonText);
  static HostArg Map(std::vector<HostMapEntry> entries);
  static HostArg Bytes(std::string bytes);
  static HostArg Receiver(std::shared_ptr<IHostReceiver> r);

  // For records and logs: the text; a map as {key=value, ...}; a receiver as
  // "<receiver>"; bytes as "<N bytes>".
  std::string ToText() const;
  // The integer value of an Int or Long argument (0 for others).
  int64_t AsLong() const;
};

struct HostMapEntry {
  std::string key;
  HostArg value;
};

// The host application behind the native bridge, reached the way the bridge
// reaches the Android host: the entry class is loaded, the bridge class and the
// callback interface are looked up by index, the bridge instance and every
// method by operation id, and methods are then called by name.
class NativeHost {
 public:
  virtual ~NativeHost() = default;

  // Loads the host's entry class ("<application id>.AppActivity"); false when
  // there is no such class.
  virtual bool LoadAll(const std::string& entryClass) = 0;
  // The host's named values: 2 is the bridge class, 3 the callback interface.
  virtual std::string GetV(int index) = 0;
  // The method name for an operation id; empty when the host has none.
  virtual std::string GetFunc(int id) = 0;
  // Fetches the bridge instance through the bridge class's static method;
  // false when there is none.
  virtual bool GetInstance(const std::string& bridgeClass, const std::string& method) = 0;
  // Calls a method on the bridge instance; the answer as text (empty for
  // methods that answer nothing, "true"/"false" for a boolean).
  virtual std::string Invoke(const std::string& method, const std::vector<HostArg>& args) = 0;
};

// The process's host: what the bridge resolves on first use. Empty until one
// is installed (the app installs the desktop host, tests a scripted one).
std::shared_ptr<NativeHost> CurrentHost();
// Installs a host (null: none); returns the previous one.
std::shared_ptr<NativeHost> InstallHost(std::shared_ptr<NativeHost> host);

}  // namespace xq::runtime
