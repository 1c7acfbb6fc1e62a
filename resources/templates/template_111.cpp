// Template 111: the album generation dialog.
#include "resources/templates/templates.h"

namespace korvane::resources {

const ui::DialogTemplate kTemplate111{111, 120, 100, {}};

}  // namespace korvane::resources
