#include "platform/dbus/heap_return.h"

#include <malloc.h>

#include <cstddef>

namespace korvane::platform::dbus {
namespace {

// Less than this is what the program frees and takes again in passing.
constexpr std::size_t kFreeKept = 1024 * 1024;

}  // namespace

void ReturnFreedHeap() {
  if (mallinfo2().fordblks > kFreeKept) malloc_trim(0);
}

}  // namespace korvane::platform::dbus
