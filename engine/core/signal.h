#pragma once
// Signals: typed lists of callbacks. connect() returns a Connection that disconnects when it
// is destroyed, so an owner that goes away can never be called back.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace yt {

class Connection {
 public:
  Connection() = default;
  explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  ~Connection() { disconnect(); }
  Connection(Connection&& o) noexcept : disconnect_(std::exchange(o.disconnect_, nullptr)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      disconnect();
      disconnect_ = std::exchange(o.disconnect_, nullptr);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void disconnect() {
    if (disconnect_) std::exchange(disconnect_, nullptr)();
  }
  bool connected() const { return static_cast<bool>(disconnect_); }

 private:
  std::function<void()> disconnect_;
};

template <class... Args>
class Signal {
 public:
  Signal() : state_(std::make_shared<State>()) {}
  ~Signal() { state_->alive = false; }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
    const std::uint64_t id = ++state_->next_id;
    state_->slots.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(fn))});
    std::weak_ptr<State> weak = state_;
    return Connection([weak, id] {
      if (auto s = weak.lock()) {
        auto& v = s->slots;
        v.erase(std::remove_if(v.begin(), v.end(), [id](const Slot& slot) { return slot.id == id; }), v.end());
      }
    });
  }

  // Calls every connected callback in connection order. Callbacks may connect or disconnect
  // (themselves or others) while the signal is emitted; a slot disconnected during the
  // emission is not called afterwards. A callback may even destroy the signal (a widget
  // whose handler deletes the widget): the emission then stops.
  void emit(Args... args) const {
    const std::shared_ptr<State> state = state_;  // outlives the signal during this emission
    auto snapshot = state->slots;
    for (const auto& slot : snapshot) {
      if (!state->alive) return;
      const auto& live = state->slots;
      const bool still = std::any_of(live.begin(), live.end(), [&](const Slot& s) { return s.id == slot.id; });
      if (still) (*slot.fn)(args...);
    }
  }

  size_t connection_count() const { return state_->slots.size(); }

 private:
  struct Slot {
    std::uint64_t id;
    std::shared_ptr<std::function<void(Args...)>> fn;
  };
  struct State {
    std::vector<Slot> slots;
    std::uint64_t next_id = 0;
    bool alive = true;
  };
  std::shared_ptr<State> state_;
};

}  // namespace yt
