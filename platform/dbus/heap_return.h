// Gives freed heap memory back to the system after a big answer. glibc keeps
// freed blocks below its mmap threshold for later use, and that threshold
// grows to the size of the biggest block freed: without this, one answer of
// some megabytes would keep its size in our resident memory for good.
#pragma once

namespace korvane::platform::dbus {

// Returns the heap's free memory to the system when it holds much of it.
void ReturnFreedHeap();

}  // namespace korvane::platform::dbus
