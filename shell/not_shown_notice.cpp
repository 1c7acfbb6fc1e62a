#include "shell/not_shown_notice.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "resources/text_ids.h"
#include "text/unicode.h"

namespace korvane::shell {
namespace {

// `text` with its "%u" and "%s" marks replaced, in order, by `values`; a
// mark without a value is left as it is.
std::u16string Filled(std::u16string_view text, std::initializer_list<std::u16string> values) {
  std::u16string out;
  auto value = values.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool mark = text[i] == u'%' && i + 1 < text.size() && (text[i + 1] == u'u' || text[i + 1] == u's');
    if (mark && value != values.end()) {
      out += *value++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::u16string Number(std::int64_t n) { return text::U16(std::to_string(n)); }

}  // namespace

void TellWhatIsNotShown(session::App& app, ui::Ui& ui) {
  const catalogue::Catalogue& cat = *app.catalogue;
  if (app.toldWhatIsNotShown || (cat.AlbumsNotShown == 0 && cat.TitlesNotShown == 0)) return;
  app.toldWhatIsNotShown = true;
  const std::u16string message =
      Filled(app.texts.Text(resources::text_id::kNotShown),
             {Number(cat.AlbumsNotShown), Number(cat.TitlesNotShown), Number(cat.AlbumCapacity),
              Number(cat.TrackCapacity), text::FileNameToUtf16(app.registry.Files().currentUser.string())});
  ui.MessageBox(message, app.texts.ShortText(resources::text_id::kNotShownCaption), ui::MessageIcon::Warning,
                ui::MessageButtons::Ok);
}

}  // namespace korvane::shell
