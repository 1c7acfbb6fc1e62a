// The programs the document opener started, kept until they end: how each
// one ended tells whether it could open what it was given, and the sessions
// of the latest ones tell which players on the bus were started here.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane::platform {

// What a failed exit of a child means.
enum class ChildRole {
  Document,  // xdg-open with a document that is no playlist: its end is no concern of ours
  Playlist,  // xdg-open with a playlist: a failure soon after, that nothing could play it
  Player,    // a player started directly: a failure soon after its start means it cannot run here
};

class StartedChildren {
 public:
  using Clock = std::chrono::steady_clock;
  // A player that ends with a failure later than this after its start did
  // run; how it ended is then none of the start's business. So for xdg-open,
  // which may run the player it found until the player ends.
  static constexpr std::chrono::seconds kStartTime{10};
  // How many of the latest children Started knows, ended or not.
  static constexpr std::size_t kHistory = 16;

  // Records a child just started; it leads a session of its own.
  void Add(pid_t pid, ChildRole role, Clock::time_point started = Clock::now());
  // Reaps the recorded children that have ended, without waiting and
  // without touching any other process, and says how many of them failed to
  // open what they were given (a non-zero exit status, as their role says).
  int Reap(Clock::time_point now = Clock::now());
  // Whether `session` is that of one of the last kHistory children.
  bool Started(std::int64_t session) const;

 private:
  struct Child {
    pid_t pid;
    ChildRole role;
    Clock::time_point started;
  };
  static bool Failed(const Child& child, int status, Clock::time_point now);

  std::vector<Child> running_;
  std::array<pid_t, kHistory> sessions_{};  // a ring; 0: no child yet
  std::size_t next_ = 0;
};

}  // namespace korvane::platform
