#pragma once
// Per-type lists of live components, so per-frame passes need not search every object.
// Internal to engine/.
#include <algorithm>
#include <vector>

#include "engine/object.h"

namespace eng {

template <class T>
class ComponentRegistry {
 public:
  static void Add(T* c) {
    auto& l = List();
    for (auto& r : l)
      if (r.get() == c) return;
    l.emplace_back(c);
  }
  // Live components (destroyed ones are dropped), in registration order.
  static std::vector<T*> Alive() {
    auto& l = List();
    std::vector<T*> out;
    out.reserve(l.size());
    size_t w = 0;
    for (size_t i = 0; i < l.size(); ++i) {
      if (T* p = l[i].get()) {
        out.push_back(p);
        l[w++] = l[i];
      }
    }
    l.resize(w);
    return out;
  }

 private:
  static std::vector<Ref<T>>& List() {
    static std::vector<Ref<T>> l;
    return l;
  }
};

}  // namespace eng
