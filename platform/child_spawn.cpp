/*
 * Gathers a child's signal settings and descriptor actions in one scoped object, then passes them
 * with a null-terminated argument array to posix_spawnp, whose outcome becomes a pid or -1.
 */
#include "platform/child_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace korvane::platform {
namespace {

class SpawnSettings {
 public:
  explicit SpawnSettings(int output) {
    posix_spawnattr_init(&attr_);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setsigmask(&attr_, &none);
    // The signal sets stored above take effect only because their flags are named here; without
    // them the child would inherit this process's mask and ignored signals.
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0)
      posix_spawn_file_actions_adddup2(&actions_, output, STDOUT_FILENO);
    else
      posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  // A copy would destroy the same attributes and actions twice.
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawnattr_t* Attributes() const { return &attr_; }
  const posix_spawn_file_actions_t* Actions() const { return &actions_; }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

}  // namespace

pid_t SpawnChild(const std::vector<std::string>& arguments, int output) {
  if (arguments.empty()) return -1;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // The array borrows the strings of `arguments`, which outlive the call; two arguments give three
  // entries, the last null.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const SpawnSettings settings(output);
  pid_t pid = -1;
  // posix_spawnp returns an error number rather than -1, so anything but 0 is a failure.
  if (posix_spawnp(&pid, argv[0], settings.Actions(), settings.Attributes(), argv.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace korvane::platform
