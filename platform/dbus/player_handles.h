// The window handles of the players' bus names. A handle is never given to
// another name during the table's life, and the names that are no longer
// listed are forgotten: the table holds no more than the last listing,
// however often names come and go, and a forgotten name's handle reaches no
// one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace korvane::platform::dbus {

class PlayerHandles {
 public:
  // The handles of a new listing's names, in its order: a name held keeps
  // its handle, a new one gets a new handle; the names not listed are
  // forgotten. `listed` holds each name once.
  std::vector<WindowHandle> Relist(const std::vector<std::string>& listed);
  // The bus name of `handle`; nullptr for a handle forgotten or never given.
  const std::string* NameOf(WindowHandle handle) const;

 private:
  std::map<std::string, WindowHandle> handles_;
  WindowHandle last_ = kNoWindow;
};

}  // namespace korvane::platform::dbus
