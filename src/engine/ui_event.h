#pragma once
// A list of listeners, as the UI widgets' onClick / onValueChanged.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.emplace_back(next_, std::move(fn));
    return next_++;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) { listeners_.erase(it); return; }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t GetListenerCount() const { return listeners_.size(); }
  // Listeners may add or remove listeners while being called: the call uses a copy.
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, fn] : copy)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

}  // namespace eng
