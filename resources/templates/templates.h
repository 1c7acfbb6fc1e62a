// The dialog templates, one file each, gathered by FindDialogTemplate.
#pragma once

#include "ui/dialog_template.h"

namespace korvane::resources {

extern const ui::DialogTemplate kTemplate111;  // album generation
extern const ui::DialogTemplate kTemplate119;  // main window
extern const ui::DialogTemplate kTemplate120;  // album name
extern const ui::DialogTemplate kTemplate121;  // random selection
extern const ui::DialogTemplate kTemplate174;  // about box
extern const ui::DialogTemplate kTemplate402;  // options

}  // namespace korvane::resources
