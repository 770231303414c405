/*
 * Stores the members of a JSON object in insertion order in two parallel vectors, where one
 * position in keys_ and items_ belongs to one member. Lookups go through IndexOf, which scans
 * small objects and builds a hash index for larger ones on first use. Changes that shift positions
 * drop that index and the cached key list.
 */
#include <cstring>

#include "json/JToken.h"

namespace xq::json {
namespace {

// Objects up to this size are searched linearly; larger ones keep a hash index.
constexpr size_t kLinearLimit = 8;

size_t HashName(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Folds high bits into the low ones, since the callers keep only the low bits.
  return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

JObject::~JObject() = default;

int JObject::IndexOf(std::string_view name) const {
  const size_t n = keys_.size();
  if (n <= kLinearLimit) {
    for (size_t i = 0; i < n; ++i)
      if (keys_[i].str() == name) return static_cast<int>(i);
    return -1;
  }
  if (!index_) RebuildIndex();
  const auto& index = *index_;
  const size_t mask = index.size() - 1;
  // Slots hold position + 1, so 0 means free. Probing steps to the next slot and wraps by the
  // mask, which works because the size is a power of two. At least half the slots are free, so the
  // search always ends.
  for (size_t s = HashName(name) & mask;; s = (s + 1) & mask) {
    uint32_t v = index[s];
    if (v == 0) return -1;
    if (keys_[v - 1].str() == name) return static_cast<int>(v - 1);
  }
}

void JObject::RebuildIndex() const {
  // Keeps the table at most half full: 16 members fit in 32 slots, 17 need 64.
  size_t size = 32;
  while (size < keys_.size() * 2) size *= 2;
  index_ = std::make_unique<std::vector<uint32_t>>(size, 0);
  for (size_t i = 0; i < keys_.size(); ++i) IndexInsert(static_cast<uint32_t>(i));
}

void JObject::IndexInsert(uint32_t pos) const {
  auto& index = *index_;
  const size_t mask = index.size() - 1;
  size_t s = HashName(keys_[pos].str()) & mask;
  while (index[s] != 0) s = (s + 1) & mask;
  index[s] = pos + 1;
}

void JObject::AppendNew(JNameRef&& name, JTokenPtr&& value) {
  // The name is copied into the node before it is moved into keys_.
  value->name_ = name;
  keys_.push_back(std::move(name));
  items_.push_back(std::move(value));
  key_list_.reset();
  if (index_) {
    if (keys_.size() * 2 > index_->size())
      index_.reset();  // rebuilt, larger, at the next lookup
    else
      IndexInsert(static_cast<uint32_t>(keys_.size() - 1));
  }
}

void JObject::PutNamed(const JNameRef& name, JTokenPtr value) {
  if (!value) value = JNull::New();
  int i = IndexOf(name.str());
  // A replaced member keeps its position, so the index and the key list stay valid.
  if (i >= 0) {
    value->name_ = name;
    items_[static_cast<size_t>(i)] = std::move(value);
    return;
  }
  AppendNew(JNameRef(name), std::move(value));
}

void JObject::Put(std::string_view name, JTokenPtr value) {
  PutNamed(JNameRef(std::string(name)), std::move(value));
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
  // Later members have moved down by one, so the positions in the index are wrong now.
  index_.reset();
  key_list_.reset();
  return true;
}

void JObject::Clear() {
  keys_.clear();
  items_.clear();
  index_.reset();
  key_list_.reset();
}

const std::vector<std::string>& JObject::KeyList() const {
  // Built on first use and kept. The returned reference dies when a member is added or removed, or
  // the object is cleared.
  if (!key_list_) {
    key_list_ = std::make_unique<std::vector<std::string>>();
    key_list_->reserve(keys_.size());
    for (const auto& k : keys_) key_list_->push_back(k.str());
  }
  return *key_list_;
}

std::vector<std::string> JObject::Keys() const { return KeyList(); }

}  // namespace xq::json
