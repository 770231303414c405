/*
 * Keeps an object's members in two parallel vectors, names and values, in insertion order. Lookups
 * go through IndexOf, which scans small objects and probes an open-addressing hash table for
 * larger ones. That table is built lazily by the lookup itself, so even a const lookup may write
 * to index_. Changes to the members either extend the index or clear it for a later rebuild.
 */
#include <cstring>

#include "framework/json/JToken.h"

namespace xq::framework {
namespace {

// Objects up to this size are searched linearly; larger ones keep a hash index.
constexpr size_t kLinearLimit = 8;

size_t HashName(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // The caller's mask keeps only the low bits, so the shift folds higher bits into them.
  return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

JObject::~JObject() = default;

int JObject::IndexOf(std::string_view name) const {
  const size_t n = keys_.size();
  if (n <= kLinearLimit) {
    for (size_t i = 0; i < n; ++i)
      if (keys_[i] == name) return static_cast<int>(i);
    return -1;
  }
  if (index_.empty()) RebuildIndex();
  const size_t mask = index_.size() - 1;
  // Linear probing ends at an empty slot, and one always exists because the index is kept at most
  // half full.
  for (size_t s = HashName(name) & mask;; s = (s + 1) & mask) {
    uint32_t v = index_[s];
    if (v == 0) return -1;
    if (keys_[v - 1] == name) return static_cast<int>(v - 1);
  }
}

void JObject::RebuildIndex() const {
  // The size stays a power of two because the mask depends on it: 16 keys fit in 32 slots, 17 keys
  // need 64.
  size_t size = 32;
  while (size < keys_.size() * 2) size *= 2;
  index_.assign(size, 0);
  for (size_t i = 0; i < keys_.size(); ++i) IndexInsert(static_cast<uint32_t>(i));
}

void JObject::IndexInsert(uint32_t pos) const {
  const size_t mask = index_.size() - 1;
  size_t s = HashName(keys_[pos]) & mask;
  while (index_[s] != 0) s = (s + 1) & mask;
  // Positions are stored plus one so that 0 can mark an empty slot.
  index_[s] = pos + 1;
}

void JObject::AppendNew(std::string&& name, JTokenPtr&& value) {
  // The name is copied into the value before it is moved into keys_.
  value->SetName(name);
  keys_.push_back(std::move(name));
  items_.push_back(std::move(value));
  if (!index_.empty()) {
    if (keys_.size() * 2 > index_.size())
      index_.clear();  // rebuilt, larger, at the next lookup
    else
      IndexInsert(static_cast<uint32_t>(keys_.size() - 1));
  }
}

void JObject::Put(std::string_view name, JTokenPtr value) {
  if (!value) value = JNull::New();
  int i = IndexOf(name);
  if (i >= 0) {
    // Replacing a value leaves its key and position alone, so the index stays valid.
    value->SetName(std::string(name));
    items_[static_cast<size_t>(i)] = std::move(value);
    return;
  }
  AppendNew(std::string(name), std::move(value));
}

JTokenPtr JObject::Find(std::string_view name) const {
  int i = IndexOf(name);
  return i >= 0 ? items_[static_cast<size_t>(i)] : JTokenPtr();
}

bool JObject::Remove(std::string_view name) {
  int i = IndexOf(name);
  if (i < 0) return false;
  keys_.erase(keys_.begin() + i);
  items_.erase(items_.begin() + i);
  // Erasing shifts the later positions down, which would leave stale numbers in the index.
  index_.clear();
  return true;
}

void JObject::Clear() {
  keys_.clear();
  items_.clear();
  index_.clear();
}

std::vector<std::string> JObject::Keys() const { return keys_; }

}  // namespace xq::framework
