#pragma once

#include <any>
#include <memory>
#include <vector>

namespace xq::framework {

// What the list pair below needs of a virtualised list: its rows, handed
// from one list to the other as one shared list.
class ISimpleScroller {
 public:
  using DataList = std::shared_ptr<std::vector<std::any>>;
  virtual ~ISimpleScroller() = default;
  virtual DataList Data() const = 0;
  virtual void SetDatas(DataList data) = 0;
};

}  // namespace xq::framework
