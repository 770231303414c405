#pragma once

#include "base/TextUtil.h"

namespace xq::runtime {

// The base text helpers under the runtime's names, for the runtime and every
// layer above it.
using base::EqualsNoCase;
using base::HexLower;
using base::IsValidUtf8;
using base::StartsWithNoCase;
using base::ToLowerAscii;
using base::Trim;
using base::Utf8Append;
using base::Utf8CutPoint;
using base::Utf8Decode;
using base::Utf8Length;
using base::Utf8Next;

}  // namespace xq::runtime
