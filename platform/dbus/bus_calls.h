// What every question to the bus needs: an owned message, a call that never
// starts a program, the connection, and calls sent together and awaited
// together within a command's deadline.
#pragma once

#include <systemd/sd-bus.h>

#include <cerrno>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/dbus/command_deadline.h"

namespace korvane::platform::dbus {

struct MessageDeleter {
  void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using Message = std::unique_ptr<sd_bus_message, MessageDeleter>;

// A method call to `destination` with `arguments` as its strings, that never
// starts a program through bus activation: a player that has gone stays
// gone. nullptr when it cannot be made.
Message NewCall(sd_bus* bus, const char* destination, const char* path, const char* interface, const char* member,
                std::initializer_list<const char*> arguments = {});

// Runs the bus until `done()` holds or the deadline has passed (a peer that
// floods us with messages does not keep us past it); false then. A signal
// that interrupts the wait does not end it.
template <typename Done>
bool RunUntil(sd_bus* bus, CommandDeadline& deadline, Done done) {
  while (!done()) {
    const std::uint64_t left = deadline.LeftUsec();
    if (left == 0 || sd_bus_is_open(bus) <= 0) return false;
    const int processed = sd_bus_process(bus, nullptr);
    if (processed < 0) return false;
    if (processed > 0) continue;
    const int waited = sd_bus_wait(bus, left);
    if (waited < 0 && waited != -EINTR) return false;
  }
  return true;
}

// Opens the session bus and waits, within the deadline, until the bus has
// accepted us; nullptr otherwise.
sd_bus* Connect(CommandDeadline& deadline);

// Calls sent at once and awaited together within a command's deadline, so
// that many peers that do not answer cost one wait, not one each.
class CallBatch {
 public:
  // Reads an answer that is no error; it must keep only what it needs, for
  // the message is freed once it returns.
  using Reader = std::function<void(sd_bus_message* reply)>;

  explicit CallBatch(CommandDeadline& deadline);
  ~CallBatch();
  CallBatch(const CallBatch&) = delete;
  CallBatch& operator=(const CallBatch&) = delete;

  // Sends `call`. Once the deadline has passed it still goes out, but as a
  // call that wants no answer: nothing waits for one, and the bus does not
  // count it among the answers we are owed, of which it allows only so
  // many. A call that cannot be made or sent is given up.
  void Send(sd_bus* bus, Message call, Reader read);
  // Waits until every call is answered or the deadline has passed; the
  // calls still open are then given up, and their answers, should they
  // come, dropped unread. False when calls were given up so.
  bool Await(sd_bus* bus);

 private:
  struct Pending;
  static int OnReply(sd_bus_message* reply, void* userdata, sd_bus_error* error);

  CommandDeadline& deadline_;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::size_t open_ = 0;
};

}  // namespace korvane::platform::dbus
