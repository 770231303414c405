#pragma once

// Locale-independent number text used by the JSON nodes and writer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xq::json::jnum {

// General format with up to `precision` significant digits: fixed-point when
// the decimal exponent is in [-5, precision), else d.dddE+XX. Trailing zeros
// are dropped; NaN and infinities give "NaN", "Infinity", "-Infinity".
void AppendGeneral(std::string& out, float v);
// Raw forms: write at p (room for kMaxNumberText chars) and return the end.
inline constexpr size_t kMaxNumberText = 48;
char* WriteGeneral(char* p, float v);
char* WriteGeneral(char* p, double v);
void AppendGeneral(std::string& out, double v);
void AppendInt(std::string& out, int64_t v);
void AppendUnsigned(std::string& out, uint64_t v);

// Lenient text parsing for the Opt accessors of strings: surrounding white
// space, an optional sign; floats also take a fraction, an exponent and ","
// group separators in the integer part.
std::optional<bool> ParseBoolText(std::string_view s);
std::optional<int64_t> ParseIntegerText(std::string_view s);
std::optional<double> ParseDoubleText(std::string_view s);
std::optional<float> ParseFloatText(std::string_view s);

// Saturating truncation toward zero (NaN gives 0).
int32_t TruncToInt(double v);
int64_t TruncToLong(double v);

}  // namespace xq::json::jnum
