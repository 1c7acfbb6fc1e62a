// One running Korvane per user: a lock held for the life of the main window
// (the kernel drops it whatever way the process ends), and a datagram
// socket beside it on which a second launch asks the running one to come
// forward and refresh. Only the same user can reach the socket, and only
// the one known message counts.
#pragma once

#include <string>

namespace korvane::platform {

class SingleInstance {
 public:
  enum class Outcome { Running, AnotherRuns, Failed };

  // `folder`: $XDG_RUNTIME_DIR, else the private temporary folder.
  explicit SingleInstance(std::string folder);
  ~SingleInstance();  // releases the lock and removes the socket
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock. With AnotherRuns, the running instance has been told
  // to come forward (when its socket answers).
  Outcome Acquire();

  // Readable when a hand-over may be waiting; -1 before Acquire succeeded.
  int HandOverFd() const { return socket_; }
  // Reads every waiting datagram; true when one was a hand-over from the
  // same user.
  bool TakeHandOver();

  const std::string& LockPath() const { return lockPath_; }

 private:
  std::string folder_;
  std::string lockPath_;
  std::string socketPath_;
  int lock_ = -1;
  int socket_ = -1;
};

}  // namespace korvane::platform
