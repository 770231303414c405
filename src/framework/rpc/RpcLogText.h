#pragma once

#include <string>
#include <string_view>

#include "json/JToken.h"

namespace xq::framework {
using json::JTokenPtr;

// Longest frame text written to the log; longer texts are cut.
inline constexpr size_t kRpcLogTextMax = 1024;

// A node as the RPC log shows it: compact JSON (a scalar as its plain text,
// null or a missing node as empty text), with every credential member
// (token, data, passwords, identity-card fields) left out at any depth, and
// cut to kRpcLogTextMax.
std::string RpcLogText(const JTokenPtr& node);

// Cuts raw text for the log at kRpcLogTextMax bytes on a UTF-8 boundary.
std::string CutForLog(std::string_view text);

// True for member names that must never reach the log.
bool IsSecretMember(std::string_view name);

}  // namespace xq::framework
