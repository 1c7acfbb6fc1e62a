#include "dialogs/about_box.h"

#include <string>

#include "resources/icons.h"
#include "resources/templates/templates.h"
#include "session/front_dialog.h"
#include "ui/edit_box.h"
#include "ui/static_text.h"

namespace korvane::dialogs {
namespace {

constexpr int kIcon = -1;  // the picture that shows the program's icon
constexpr int kProgramIcon = 130;
constexpr int kVersion = 1046;
constexpr int kDescription = 1012;
constexpr int kCredits = 1048;

}  // namespace

AboutBox::AboutBox(ui::Ui& ui, session::App& app) : ui::Dialog(ui, resources::kTemplate174), app_(app) {}

bool AboutBox::OnInit() {
  if (!session::OpenInFront(*this, app_, 175)) return false;
  SetTitle(std::u16string(app_.texts.Text(50025)));
  if (const auto glyph = resources::LoadIcon(kProgramIcon))
    ItemAs<ui::Picture>(kIcon)->SetGlyph(glyph->unicode, glyph->ascii);
  Item(kVersion)->SetText(app_.texts.Text(50030));
  for (const auto& [id, text] : {std::pair{kDescription, 50029u}, std::pair{kCredits, 50031u}}) {
    auto& box = *ItemAs<ui::EditBox>(id);
    box.SetReadOnly(true);
    box.SetText(app_.texts.Text(text));
  }
  return true;
}

void AboutBox::OnCommand(std::uint32_t command) {
  if (command == ui::IdOk || command == ui::IdCancel) EndDialog(static_cast<int>(command));
}

}  // namespace korvane::dialogs
