#pragma once

#include <any>
#include <memory>
#include <vector>

#include "framework/ui/ISimpleScroller.h"
#include "runtime/scene/ScrollList.h"

namespace xq::framework {

// The runtime's virtualised list seen through ISimpleScroller, so list
// screens fill and read either list kind the same way. Data() is a copy of
// the list's rows; SetDatas replaces them.
class RuntimeScrollerView final : public ISimpleScroller {
 public:
  runtime::Ref<runtime::SimpleScroller> list;
  DataList Data() const override {
    runtime::SimpleScroller* l = list.get();
    return l ? std::make_shared<std::vector<std::any>>(l->Datas()) : nullptr;
  }
  void SetDatas(DataList data) override {
    if (runtime::SimpleScroller* l = list.get())
      l->SetDatas(data ? *data : std::vector<std::any>{});
  }
};

}  // namespace xq::framework
