// Template 402: the options dialog.
#include "resources/templates/templates.h"

namespace korvane::resources {

const ui::DialogTemplate kTemplate402{402, 120, 100, {}};

}  // namespace korvane::resources
