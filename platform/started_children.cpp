/*
 * Add puts a child both in a list that Reap polls and shrinks and in a ring of sessions that
 * Started searches, so an ended child is still recognised.
 */
#include "platform/started_children.h"

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

namespace korvane::platform {

void StartedChildren::Add(pid_t pid, ChildRole role, Clock::time_point started) {
  running_.push_back({pid, role, started});
  // A session's id is its leader's pid; the 17th child overwrites the first.
  sessions_[next_] = pid;
  next_ = (next_ + 1) % kHistory;
}

int StartedChildren::Reap(Clock::time_point now) {
  int failed = 0;
  std::erase_if(running_, [&](const Child& child) {
    int status = 0;
    const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid) {
      failed += Failed(child, status, now) ? 1 : 0;
      return true;
    }
    // Reaped by someone else: how it ended is lost, and it is gone.
    return done < 0 && errno == ECHILD;
  });
  return failed;
}

bool StartedChildren::Started(std::int64_t session) const {
  // Unused slots hold 0, so an unknown session (0) would match without the first test.
  return session > 0 && std::find(sessions_.begin(), sessions_.end(), session) != sessions_.end();
}

bool StartedChildren::Failed(const Child& child, int status, Clock::time_point now) {
  // Death by a signal does not count as a failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 0) return false;
  return child.role != ChildRole::Document && now - child.started <= kStartTime;
}

}  // namespace korvane::platform
