/*
 * Fills the about box from the program's texts and icon when it opens and ends it on OK or cancel.
 * OnInit goes through OpenInFront first and returns false when that fails, before it fills any
 * control.
 */
#include "dialogs/about_box.h"

#include <string>

#include "resources/control_ids.h"
#include "resources/icons.h"
#include "resources/menus.h"
#include "resources/templates/templates.h"
#include "resources/text_ids.h"
#include "session/front_dialog.h"
#include "ui/edit_box.h"
#include "ui/static_text.h"

namespace korvane::dialogs {
namespace {

namespace id = resources::control::about;
namespace text_id = resources::text_id;

constexpr int kProgramIcon = 130;

}  // namespace

AboutBox::AboutBox(ui::Ui& ui, session::App& app) : ui::Dialog(ui, resources::kTemplate174), app_(app) {}

bool AboutBox::OnInit() {
  if (!session::OpenInFront(*this, app_, resources::kCloseBar)) return false;
  SetTitle(std::u16string(app_.texts.Text(text_id::kAboutTitle)));
  // When the icon cannot be loaded, the picture control is left as the template made it and the
  // box still opens.
  if (const auto glyph = resources::LoadIcon(kProgramIcon))
    ItemAs<ui::Picture>(id::kIcon)->SetGlyph(glyph->unicode, glyph->ascii);
  Item(id::kVersion)->SetText(app_.texts.Text(text_id::kAboutVersion));
  for (const auto& [box, text] :
       {std::pair{id::kDescription, text_id::kAboutDescription}, std::pair{id::kCredits, text_id::kAboutCredits}}) {
    auto& edit = *ItemAs<ui::EditBox>(box);
    edit.SetReadOnly(true);
    edit.SetText(app_.texts.Text(text));
  }
  return true;
}

void AboutBox::OnCommand(std::uint32_t command) {
  // Other commands are ignored and leave the box open.
  if (command == ui::IdOk || command == ui::IdCancel) EndDialog(static_cast<int>(command));
}

}  // namespace korvane::dialogs
