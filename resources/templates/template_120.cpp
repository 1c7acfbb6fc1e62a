// Template 120: the album name dialog.
#include "resources/templates/templates.h"

namespace korvane::resources {

const ui::DialogTemplate kTemplate120{120, 120, 100, {}};

}  // namespace korvane::resources
