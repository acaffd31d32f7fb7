#pragma once
// A list of handlers raised together. Subscribe returns the token that removes the handler again.
// Adding and removing are safe from any thread; raising runs on the caller's thread, on a copy of
// the list, so a handler may unsubscribe itself.
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

using EventToken = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken Subscribe(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    EventToken token = next_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
  }

  bool Unsubscribe(EventToken token) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == token) {
        handlers_.erase(it);
        return true;
      }
    return false;
  }

  void Invoke(Args... args) const {
    std::vector<std::pair<EventToken, Handler>> copy;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      copy = handlers_;
    }
    for (auto& [token, handler] : copy)
      if (handler) handler(args...);
  }

  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handlers_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<EventToken, Handler>> handlers_;
  EventToken next_ = 1;
};
