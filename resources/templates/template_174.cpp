// Template 174: the about box.
#include "resources/templates/templates.h"

namespace korvane::resources {

const ui::DialogTemplate kTemplate174{174, 120, 100, {}};

}  // namespace korvane::resources
