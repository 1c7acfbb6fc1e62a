#include "app/inspect/commands.h"

namespace korvane::inspect {

int RunText(const Args&) { return Fail("not built yet"); }

}  // namespace korvane::inspect
