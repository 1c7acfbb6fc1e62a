#include "dialogs/random_selection_dialog.h"

#include <algorithm>
#include <limits>
#include <string>

#include "playlists/selection.h"
#include "resources/commands.h"
#include "resources/control_ids.h"
#include "resources/menus.h"
#include "resources/templates/templates.h"
#include "resources/text_ids.h"
#include "session/front_dialog.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/ui.h"

namespace korvane::dialogs {
namespace {

namespace id = resources::control::random_selection;
namespace command = resources::command;
namespace text_id = resources::text_id;

// The entries of the mode list, in order.
enum Mode : int { kModeByCount = 0, kModeByDuration = 1, kModeClosest = 2 };

constexpr int kCountControls[] = {id::kCount, id::kCountSpin};
constexpr int kDurationControls[] = {id::kMinutes, id::kHours, id::kHoursSpin, id::kMinutesSpin, id::kColon};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The unsigned decimal number at the start of `text` after blanks, as _wtol
// and "%u" read it, held at the int32 maximum; `rest` is what follows it.
// Nothing read gives 0 with `read` false.
std::int32_t LeadingNumber(std::u16string_view text, std::u16string_view* rest = nullptr, bool* read = nullptr) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  std::int64_t n = 0;
  std::size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    n = std::min<std::int64_t>(n * 10 + (text[i] - u'0'), std::numeric_limits<std::int32_t>::max());
  if (rest) *rest = text.substr(i);
  if (read) *read = i > 0;
  return static_cast<std::int32_t>(n);
}

// At most `units` units of a control's text, as a bounded GetWindowTextW.
std::u16string_view Head(const ui::Control& control, std::size_t units) { return control.Text().substr(0, units); }

// Hours and minutes are shown two digits wide: a box holding fewer than two
// characters gets its number as "%02u" (an empty box shows 00).
void KeepTwoDigits(ui::Control& box) {
  const std::u16string_view text = Head(box, 9);
  if (text.size() >= 2) return;
  const std::string digits = std::to_string(LeadingNumber(text));
  std::u16string padded(digits.size() < 2 ? 1 : 0, u'0');
  padded.append(digits.begin(), digits.end());
  box.SetText(padded);
}

}  // namespace

std::int32_t ParseHoursMinutes(std::u16string_view text) {
  std::u16string_view rest;
  bool read = false;
  const std::int64_t hours = LeadingNumber(text, &rest, &read);
  std::int64_t minutes = 0;
  if (read && !rest.empty() && rest.front() == u':') minutes = LeadingNumber(rest.substr(1));
  const std::int64_t seconds = (hours * 60 + minutes) * 60;
  return static_cast<std::int32_t>(std::min<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::max()));
}

RandomSelectionDialog::RandomSelectionDialog(ui::Ui& ui, session::App& app, const catalogue::ShownTree* tree)
    : ui::Dialog(ui, resources::kTemplate121), app_(app), tree_(tree) {}

bool RandomSelectionDialog::OnInit() {
  if (!session::OpenInFront(*this, app_, resources::kGenerationBar)) return false;
  SetTitle(std::u16string(app_.texts.Text(text_id::kRandomSelectionTitle)));

  auto& albums = *ItemAs<ui::ListBox>(id::kAlbums);
  const catalogue::Catalogue& catalogue = *app_.catalogue;
  // The ticked titles come first, yet "All Albums" stays the entry shown at
  // the start, so that generating at once draws as it always did.
  if (tree_ != nullptr && catalogue::GetCheckedCount(catalogue) > 0)
    albums.SetItemData(albums.AddString(app_.texts.Text(text_id::kTickedTitles)), playlists::TickedTitles);
  const int allAlbums = albums.AddString(app_.texts.Text(text_id::kAllAlbums));
  albums.SetItemData(allAlbums, playlists::AllAlbums);
  for (int row = 0; row < catalogue.AlbumCount; ++row) {
    if (row == catalogue.MySelectionIndex) continue;
    albums.SetItemData(albums.AddString(catalogue.Albums[static_cast<std::size_t>(row)].DisplayName.View()), row);
  }
  albums.SetCurSel(allAlbums);

  auto& mode = *ItemAs<ui::ListBox>(id::kMode);
  mode.AddString(app_.texts.Text(text_id::kByCount));
  mode.AddString(app_.texts.Text(text_id::kByDuration));
  mode.AddString(app_.texts.Text(text_id::kByClosestDuration));
  mode.SetCurSel(kModeByCount);

  auto& count = *ItemAs<ui::EditBox>(id::kCount);
  auto& hours = *ItemAs<ui::EditBox>(id::kHours);
  auto& minutes = *ItemAs<ui::EditBox>(id::kMinutes);
  count.SetText(u"12");
  hours.SetText(u"00");
  minutes.SetText(u"30");
  count.SetSpinRange(1, app_.catalogue->TrackCapacity);
  hours.SetSpinRange(0, 100);
  minutes.SetSpinRange(0, 60);

  ShowMode(kModeByCount);
  SetFocus(&mode);
  OverrideKey(ui::vk::Back);
  return true;
}

void RandomSelectionDialog::ShowMode(int mode) {
  if (mode != kModeByCount && mode != kModeByDuration && mode != kModeClosest) return;
  for (int id : kCountControls) Item(id)->Show(mode == kModeByCount);
  for (int id : kDurationControls) Item(id)->Show(mode != kModeByCount);
}

void RandomSelectionDialog::OnSelectionChange(int controlId) {
  if (controlId == id::kMode) ShowMode(ItemAs<ui::ListBox>(id::kMode)->CurSel());
}

void RandomSelectionDialog::OnHotKey(const ui::KeyEvent& key) {
  if (key.key == ui::vk::Back && key.up) SendBackToFocus(key);
}

void RandomSelectionDialog::OnCommand(std::uint32_t command) {
  if (command == command::kConfirm)
    Generate();
  else if (command == ui::IdCancel || command == command::kCancel)
    EndDialog(static_cast<int>(command));
}

void RandomSelectionDialog::Generate() {
  const playlists::SelectionContext context{*app_.catalogue, tree_, app_.texts, app_.tracks, app_.random};
  const std::u16string path = playlists::SelectionPlaylistPath(app_.storageRoot.View(), app_.texts);
  const auto& albums = *ItemAs<ui::ListBox>(id::kAlbums);
  const int selector = albums.ItemData(albums.CurSel());
  // The selection's file must not be another album's, which it would destroy.
  if (playlists::IsAnotherAlbumsFile(*app_.catalogue, path)) {
    GetUi().MessageBox(app_.texts.Text(text_id::kSelectionFileIsAnAlbum), app_.texts.ShortText(text_id::kErrorCaption),
                       ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    EndDialog(static_cast<int>(command::kConfirm));
    return;
  }
  // The visible boxes tell a number from a duration; the mode list, which
  // rule fills the duration.
  int result = 0;
  if (Item(id::kMinutes)->Visible()) {
    std::u16string joined(Head(*Item(id::kHours), 4));
    joined.append(u":").append(Head(*Item(id::kMinutes), 4));
    const auto fill = ItemAs<ui::ListBox>(id::kMode)->CurSel() == kModeClosest ? playlists::MakeRandomClosest
                                                                               : playlists::MakeRandomByDuration;
    result = fill(context, path, ParseHoursMinutes(joined), selector);
  } else {
    result = playlists::MakeRandomByCount(context, path, LeadingNumber(Head(*Item(id::kCount), 99)), selector);
  }
  if (result == -1) {
    GetUi().MessageBox(app_.texts.Text(text_id::kCardNotWritable), app_.texts.ShortText(text_id::kErrorCaption),
                       ui::MessageIcon::Error, ui::MessageButtons::Ok);
  }
  EndDialog(static_cast<int>(command::kConfirm));
}

void RandomSelectionDialog::Layout(const ui::Rect& client) {
  // The edit boxes send no update notification here; the dialog is laid out
  // right before every drawing, which is when that notification comes.
  KeepTwoDigits(*Item(id::kHours));
  KeepTwoDigits(*Item(id::kMinutes));
  ui::Dialog::Layout(client);
}

}  // namespace korvane::dialogs
