// What happened in the game, as named events with a few fields (a panel opened, an ant spawned,
// a tap, a sound...). Listeners get them as they happen: the program writes them to a file,
// tests read them. Emitting costs nothing while nobody listens.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using EventValue = std::variant<long long, double, std::string, bool>;

struct EventField {
  std::string key;
  EventValue value;
};

class EventLog {
 public:
  using Listener = std::function<void(std::string_view event, const std::vector<EventField>&)>;

  int AddListener(Listener listener) {
    listeners_.emplace_back(next_id_, std::move(listener));
    return next_id_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  // Whether anyone listens: callers skip building the fields when not.
  bool active() const { return !listeners_.empty(); }
  void Emit(std::string_view event, const std::vector<EventField>& fields = {}) const {
    for (const auto& [id, listener] : listeners_)
      listener(event, fields);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_id_ = 1;
};

}  // namespace engine
