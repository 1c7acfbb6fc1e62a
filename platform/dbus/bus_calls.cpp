/*
 * Builds method calls, opens the user bus and collects replies in batches. Send gives sd-bus the
 * address of a Pending as userdata; OnReply uses it to lower the batch's open count and run the
 * reader. Await drives the bus until that count is zero or the shared deadline has passed.
 */
#include "platform/dbus/bus_calls.h"

namespace korvane::platform::dbus {

struct SlotDeleter {
  void operator()(sd_bus_slot* s) const { sd_bus_slot_unref(s); }
};

// Dropping the slot of a call still open cancels its wait.
struct CallBatch::Pending {
  std::unique_ptr<sd_bus_slot, SlotDeleter> slot;
  Reader read;
  std::size_t* open = nullptr;
};

Message NewCall(sd_bus* bus, const char* destination, const char* path, const char* interface, const char* member,
                std::initializer_list<const char*> arguments) {
  sd_bus_message* m = nullptr;
  if (sd_bus_message_new_method_call(bus, &m, destination, path, interface, member) < 0) return nullptr;
  // Owned from here on, so the early returns below free the message.
  Message call(m);
  if (sd_bus_message_set_auto_start(m, 0) < 0) return nullptr;
  for (const char* argument : arguments) {
    if (sd_bus_message_append_basic(m, SD_BUS_TYPE_STRING, argument) < 0) return nullptr;
  }
  return call;
}

sd_bus* Connect(CommandDeadline& deadline) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return nullptr;
  if (RunUntil(bus, deadline, [bus] { return sd_bus_is_ready(bus) > 0; })) return bus;
  sd_bus_close_unref(bus);
  return nullptr;
}

CallBatch::CallBatch(CommandDeadline& deadline) : deadline_(deadline) {}
CallBatch::~CallBatch() = default;

int CallBatch::OnReply(sd_bus_message* reply, void* userdata, sd_bus_error* /*error*/) {
  auto* pending = static_cast<Pending*>(userdata);
  // Counted before the error check: an error reply also ends the wait, though its reader is not
  // run.
  --*pending->open;
  if (!sd_bus_message_is_method_error(reply, nullptr)) pending->read(reply);
  return 0;
}

void CallBatch::Send(sd_bus* bus, Message call, Reader read) {
  if (!call) return;
  if (deadline_.LeftUsec() == 0) {
    if (sd_bus_message_set_expect_reply(call.get(), 0) >= 0) sd_bus_send(bus, call.get(), nullptr);
    return;
  }
  // Allocated on its own so that the address sd-bus holds stays valid when `pending_` grows.
  auto pending = std::make_unique<Pending>();
  pending->read = std::move(read);
  pending->open = &open_;
  sd_bus_slot* slot = nullptr;
  // The call's own time limit is never reached: Await gives it up first.
  if (sd_bus_call_async(bus, &slot, call.get(), OnReply, pending.get(), 0) < 0) return;
  pending->slot.reset(slot);
  pending_.push_back(std::move(pending));
  // Only a call that sd-bus took is counted; a failed one returned above and leaves nothing to
  // wait for.
  ++open_;
}

bool CallBatch::Await(sd_bus* bus) {
  RunUntil(bus, deadline_, [this] { return open_ == 0; });
  // Taken before the reset: with three calls sent and two answered, `open_` is 1 and the result
  // false.
  const bool allAnswered = open_ == 0;
  pending_.clear();
  open_ = 0;
  return allAnswered;
}

}  // namespace korvane::platform::dbus
