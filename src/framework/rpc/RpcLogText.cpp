#include "framework/rpc/RpcLogText.h"

#include <array>

#include "base/TextUtil.h"

namespace xq::framework {
using json::JCollection;
using json::JObject;
using json::JToken;
using json::JTokenPtr;

namespace {

constexpr std::array<std::string_view, 8> kSecretMembers = {
    "token", "data", "passwd", "password", "pwd", "cardid", "cardname", "idnum"};

bool HasSecret(const JToken& node, int depth) {
  if (depth > json::kJsonMaxDepth) return false;
  if (!node.IsObject() && !node.IsArray()) return false;
  for (const JTokenPtr& child : static_cast<const JCollection&>(node)) {
    if (node.IsObject() && IsSecretMember(child->Name())) return true;
    if (HasSecret(*child, depth + 1)) return true;
  }
  return false;
}

// Removes secret members from a private copy, at every depth.
void Strip(JToken& node, int depth) {
  if (depth > json::kJsonMaxDepth) return;
  if (node.IsObject()) {
    auto& o = static_cast<JObject&>(node);
    for (const std::string& key : o.Keys()) {
      if (IsSecretMember(key)) o.Remove(key);
    }
  }
  if (node.IsObject() || node.IsArray()) {
    for (const JTokenPtr& child : static_cast<const JCollection&>(node)) Strip(*child, depth + 1);
  }
}

}  // namespace

bool IsSecretMember(std::string_view name) {
  for (std::string_view s : kSecretMembers)
    if (base::EqualsNoCase(name, s)) return true;
  return false;
}

std::string CutForLog(std::string_view text) {
  if (text.size() <= kRpcLogTextMax) return std::string(text);
  // Cut where no character is split.
  size_t n = base::Utf8CutPoint(text, kRpcLogTextMax);
  return std::string(text.substr(0, n)) + "...(" + std::to_string(text.size()) + " bytes)";
}

std::string RpcLogText(const JTokenPtr& node) {
  if (!node || node->IsNone() || node->IsNull()) return {};
  try {
    if (!node->IsObject() && !node->IsArray()) return CutForLog(node->ToString());
    if (!HasSecret(*node, 0)) return CutForLog(node->ToString());
    JTokenPtr copy = node->Copy();
    Strip(*copy, 0);
    return CutForLog(copy->ToString());
  } catch (const std::exception&) {
    // A document the writer refuses (too deep) is still no reason to fail.
    return "(unprintable)";
  }
}

}  // namespace xq::framework
