#pragma once
// A multicast event: handlers added and removed by id, raised in the order added.
// Raising works on a copy, so a handler may add or remove handlers (itself included).
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler h) {
    if (!h) return 0;
    int id = nextId_++;
    handlers_.push_back({id, std::move(h)});
    return id;
  }
  bool Remove(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->id == id) {
        handlers_.erase(it);
        return true;
      }
    return false;
  }
  void Raise(Args... args) const {
    auto copy = handlers_;
    for (auto& e : copy)
      if (Contains(e.id)) e.fn(args...);
  }
  size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  struct Entry {
    int id;
    Handler fn;
  };
  bool Contains(int id) const {
    for (auto& e : handlers_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> handlers_;
  int nextId_ = 1;
};

}  // namespace platform
