#include "app/inspect/commands.h"

namespace korvane::inspect {

int RunWritePlaylist(const Args&) { return Fail("not built yet"); }

}  // namespace korvane::inspect
