// Template 121: the random selection dialog.
#include "resources/templates/templates.h"

namespace korvane::resources {

const ui::DialogTemplate kTemplate121{121, 120, 100, {}};

}  // namespace korvane::resources
