#include "app/inspect/commands.h"

namespace korvane::inspect {

int RunRoot(const Args&) { return Fail("not built yet"); }

}  // namespace korvane::inspect
