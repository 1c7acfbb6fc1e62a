/*
 * Builds one warning from the catalogue's counts and shows it at most once per App, guarded by a
 * flag kept there.
 */
#include "shell/not_shown_notice.h"

#include <string>
#include <string_view>

#include "resources/text_ids.h"
#include "text/marks.h"
#include "text/unicode.h"

namespace korvane::shell {
namespace {

std::u16string Number(std::int64_t n) { return text::U16(std::to_string(n)); }

}  // namespace

void TellWhatIsNotShown(session::App& app, ui::Ui& ui) {
  const catalogue::Catalogue& cat = *app.catalogue;
  // A call with nothing left out returns before the flag is set, so a later refresh can still
  // warn.
  if (app.toldWhatIsNotShown || (cat.AlbumsNotShown == 0 && cat.TitlesNotShown == 0)) return;
  app.toldWhatIsNotShown = true;
  // The values fill the text's marks, so their order here and the text must agree.
  const std::u16string message =
      text::FillMarks(app.texts.Text(resources::text_id::kNotShown),
                      {Number(cat.AlbumsNotShown), Number(cat.TitlesNotShown), Number(cat.AlbumCapacity),
                       Number(cat.TrackCapacity), text::FileNameToUtf16(app.registry.Files().currentUser.string())});
  ui.MessageBox(message, app.texts.ShortText(resources::text_id::kNotShownCaption), ui::MessageIcon::Warning,
                ui::MessageButtons::Ok);
}

}  // namespace korvane::shell
