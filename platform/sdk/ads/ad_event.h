// A list of handlers for one ad event. Firing works on a copy and stops as soon as the ad is
// gone, so a handler may destroy or replace the very ad that fires.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ads {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdEvent& operator+=(Handler handler) {
    if (handler)
      handlers_.push_back(std::move(handler));
    return *this;
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }

  // `alive` is the ad's life token; once it expires no further handler runs. The caller must
  // not touch the ad after this returns unless the token is still alive.
  void Fire(const std::weak_ptr<const bool>& alive, Args... args) const {
    const std::vector<Handler> handlers = handlers_;
    const std::weak_ptr<const bool> token = alive;
    for (const Handler& handler : handlers) {
      if (token.expired())
        return;
      handler(args...);
    }
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace ads
