/*
 * Edits the element list of a JSON array. Empty handles are stored as Null nodes, so readers can
 * dereference an element without a test, and indices are checked before the list changes.
 */
#include "json/JToken.h"

namespace xq::json {

JArray::~JArray() = default;

void JArray::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw JIndexOutOfRangeException("Index " + std::to_string(index) +
                                    " out of array range! (count=" + std::to_string(Count()) +
                                    ",name=\"" + Name() + "\")");
}

void JArray::Append(JTokenPtr value) {
  if (!value) value = JNull::New();
  items_.push_back(std::move(value));
}

void JArray::InsertNode(int index, JTokenPtr value) {
  // Inserting at Count appends: with two elements index 2 is accepted and 3 throws.
  if (index != Count()) CheckIndex(index);
  if (!value) value = JNull::New();
  items_.insert(items_.begin() + index, std::move(value));
}

bool JArray::Remove(const JTokenPtr& node) {
  // Removes the first match only. Handles compare scalars by value, so a newly made 5 removes a
  // stored 5, while a container has to be the same node.
  int i = IndexOf(node);
  if (i < 0) return false;
  items_.erase(items_.begin() + i);
  return true;
}

void JArray::RemoveAt(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

void JArray::Clear() { items_.clear(); }

int JArray::IndexOf(const JTokenPtr& node) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == node) return static_cast<int>(i);
  return -1;
}

void JArray::CopyTo(std::vector<JTokenPtr>& dest, int start) const {
  // The target is not grown: three elements copied to start 2 need a size of at least 5. The test
  // comes before the first write, so a throw leaves the target as it was.
  if (start < 0 || static_cast<size_t>(start) + items_.size() > dest.size())
    throw JIndexOutOfRangeException("Index " + std::to_string(start) +
                                    " out of array range! (count=" + std::to_string(dest.size()) +
                                    ",name=\"" + Name() + "\")");
  for (size_t i = 0; i < items_.size(); ++i) dest[static_cast<size_t>(start) + i] = items_[i];
}

}  // namespace xq::json
