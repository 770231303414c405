/*
 * Keeps one shared table from message name to registered calls, and Send tries them on the
 * components found under a root.
 */
#include "runtime/scene/Broadcast.h"

#include <map>
#include <vector>

namespace xq::runtime {

namespace {

using Answers = std::map<std::string, std::vector<std::function<bool(Component&)>>, std::less<>>;

Answers& Table() {
  static Answers table;
  return table;
}

}  // namespace

void Broadcast::Add(std::string name, std::function<bool(Component&)> call) {
  Table()[std::move(name)].push_back(std::move(call));
}

void Broadcast::Clear() { Table().clear(); }

int Broadcast::Send(GameObject& root, std::string_view name, bool includeInactive) {
  auto it = Table().find(name);
  if (it == Table().end()) return 0;
  // The answers are copied first: a called method may register more.
  const std::vector<std::function<bool(Component&)>> answers = it->second;
  int calls = 0;
  for (Component* c : root.GetComponentsInChildren<Component>(includeInactive)) {
    for (const auto& answer : answers)
      if (answer(*c)) {
        ++calls;
        // One call per component: when a base and a derived type both answer a name, the one
        // registered first takes it.
        break;
      }
  }
  return calls;
}

}  // namespace xq::runtime
