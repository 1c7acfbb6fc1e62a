// Template 402: the options dialog.
#include <array>

#include "resources/control_ids.h"
#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::Align;
using ui::ControlKind;
namespace style = ui::style;
namespace id = control::options;

// Arranges the options from top to bottom: language, random order, closing other programs, skin,
// and the player hint. The autoplay box starts hidden and disabled and the skins' parent starts
// hidden, both on the row at 92, so that row shows nothing until code reveals them. The closing
// box is 32 units high, which gives its long caption room to wrap.
constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {id::kLanguageLabel, ControlKind::Static, 0, 0, 120, 8},
    {id::kLanguageList, ControlKind::ListBox, 0, 11, 120, 9, {}, Align::Left, style::Notify},
    {id::kLanguageSpinner, ControlKind::UpDown, 4, 2, 6, 6},
    {id::kRandomOrderBox, ControlKind::CheckBox, 0, 23, 120, 8, {}, Align::Left, style::Multiline},
    {id::kCloseOthersBox, ControlKind::CheckBox, 0, 32, 120, 32, {}, Align::Left, style::Multiline},
    {id::kSkinLabel, ControlKind::Static, 0, 65, 120, 8},
    {id::kSkinList, ControlKind::ListBox, 1, 76, 118, 10, {}, Align::Left, style::Notify},
    {id::kSkinSpinner, ControlKind::UpDown, 13, 66, 6, 6},
    {id::kAutoPlayBox, ControlKind::CheckBox, 0, 92, 120, 8, {}, Align::Left, style::Hidden | style::Disabled},
    {id::kSkinsParent, ControlKind::Static, 94, 92, 26, 8, {}, Align::Left, style::Hidden},
    // On Linux the media player is named in the settings file; this says where.
    {id::kPlayerHint, ControlKind::Static, 0, 100, 120, 16, {}, Align::Left},
});

}  // namespace

// The height of 116 comes from the hint, 100 + 16.
const ui::DialogTemplate kTemplate402{402, 120, 116, kControls};

}  // namespace korvane::resources
