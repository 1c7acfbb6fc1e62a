#include "app/inspect/commands.h"

namespace korvane::inspect {

int RunPlaylist(const Args&) { return Fail("not built yet"); }

}  // namespace korvane::inspect
