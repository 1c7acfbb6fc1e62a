// Template 119: the main window, the catalogue tree over the status line.
#include <array>

#include "resources/control_ids.h"
#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::Align;
using ui::ControlKind;
namespace id = control::main_window;

// Lays the tree over a status strip: 93 units of tree and 10 of picture fill the height of 103.
// The three status texts lie on the picture and share its width, 30 + 45 + 44 = 119.
constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {id::kTree, ControlKind::TreeView, 0, 0, 119, 93},
    {id::kStatusPicture, ControlKind::Picture, 0, 93, 119, 10},
    {id::kCount, ControlKind::Static, 0, 94, 30, 8, u"999", Align::Centre},
    {id::kDuration, ControlKind::Static, 30, 94, 45, 8, u"00:00:00", Align::Centre},
    {id::kFreeSpace, ControlKind::Static, 75, 94, 44, 8, u"1,56 M", Align::Centre},
});

}  // namespace

// Width and height match the controls' outer edges, so a change to the strip must change them too.
const ui::DialogTemplate kTemplate119{119, 119, 103, kControls};

}  // namespace korvane::resources
