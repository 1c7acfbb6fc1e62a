// The time one command of the user may spend waiting on the bus. Every wait
// until the next Begin shares it, so that peers that do not answer hold the
// screen no longer than this however many they are. A deadline never begun
// begins at its first use.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace korvane::platform::dbus {

class CommandDeadline {
 public:
  static constexpr std::chrono::milliseconds kBudget{500};

  void Begin() { end_ = Clock::now() + kBudget; }

  // The microseconds left; 0 once the deadline has passed.
  std::uint64_t LeftUsec() {
    if (!end_) Begin();
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(*end_ - Clock::now()).count();
    return left > 0 ? static_cast<std::uint64_t>(left) : 0;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> end_;
};

}  // namespace korvane::platform::dbus
