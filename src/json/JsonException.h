#pragma once

#include <stdexcept>
#include <string>

namespace xq::json {

// Base error of the JSON library: reader, writer and document model.
class JsonException : public std::runtime_error {
 public:
  JsonException() : std::runtime_error("JSON error") {}
  explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// A node asked for something its kind cannot give (AsInt on a string, an
// indexer on a scalar, Create on an unsupported value).
class JInvalidTypeException : public JsonException {
 public:
  explicit JInvalidTypeException(const std::string& message) : JsonException(message) {}
};

// An array index outside 0..Count-1.
class JIndexOutOfRangeException : public JsonException {
 public:
  explicit JIndexOutOfRangeException(const std::string& message) : JsonException(message) {}
};

// A value that cannot become the requested type, such as an integer above the
// signed 64-bit range while building nodes. It derives from JsonException so
// that a caller catching JSON errors also catches this one.
class JInvalidCastException : public JsonException {
 public:
  explicit JInvalidCastException(const std::string& message) : JsonException(message) {}
};

}  // namespace xq::json
