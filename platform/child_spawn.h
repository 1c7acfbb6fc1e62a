// How every program Korvane starts is started: as a program with its
// arguments, never through a shell, in a session of its own, with the
// standard streams away from Korvane's terminal.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace korvane::platform {

// Starts arguments[0] (looked up in PATH when it holds no "/") with the
// other arguments. The child leads a new session (its pid is the session of
// everything it starts), has default signal dispositions and an empty signal
// mask (the terminal front end changes both), and its stdin, stdout and
// stderr on /dev/null, except stdout on `output` when that is a descriptor.
// The child's pid, or -1 when it could not be started (no such program
// included); the caller reaps it.
pid_t SpawnChild(const std::vector<std::string>& arguments, int output = -1);

}  // namespace korvane::platform
