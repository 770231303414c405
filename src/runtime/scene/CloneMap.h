#pragma once

#include <map>

#include "runtime/scene/Ref.h"

namespace xq::runtime {

// Maps objects and components of an original subtree to their copies while
// a subtree is cloned; references pointing outside the subtree stay as they are.
class CloneMap {
 public:
  void Add(const void* from, void* to) { map_[from] = to; }
  template <class T>
  void Remap(Ref<T>& ref) const {
    T* p = ref.get();
    if (!p) return;
    auto it = map_.find(static_cast<const void*>(p));
    if (it != map_.end()) ref = Ref<T>(static_cast<T*>(it->second));
  }

 private:
  std::map<const void*, void*> map_;
};

}  // namespace xq::runtime
