// For tests that start curses: curses takes over the signals it finds at
// their default (SIGINT, SIGTERM, SIGTSTP, SIGWINCH) and keeps them after
// delscreen(); made before curses starts and ended after it, this gives
// them back, so the tests after find the process as it was.
#pragma once

#include <array>
#include <csignal>

namespace korvane::tui {

class SavedSignals {
 public:
  SavedSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], nullptr, &saved_[i]);
  }
  ~SavedSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  }
  SavedSignals(const SavedSignals&) = delete;
  SavedSignals& operator=(const SavedSignals&) = delete;

 private:
  static constexpr std::array<int, 5> kSignals = {SIGINT, SIGTERM, SIGTSTP, SIGWINCH, SIGQUIT};
  std::array<struct sigaction, kSignals.size()> saved_{};
};

}  // namespace korvane::tui
