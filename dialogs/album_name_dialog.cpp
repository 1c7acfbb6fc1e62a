#include "dialogs/album_name_dialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "catalogue/line_source.h"
#include "catalogue/moved_paths.h"
#include "catalogue/playlist_format.h"
#include "platform/folder_sync.h"
#include "platform/replacing_file.h"
#include "platform/same_file.h"
#include "playlists/album_names.h"
#include "resources/commands.h"
#include "resources/control_ids.h"
#include "resources/menus.h"
#include "resources/templates/templates.h"
#include "resources/text_ids.h"
#include "session/front_dialog.h"
#include "text/unicode.h"
#include "ui/edit_box.h"
#include "ui/ui.h"

namespace korvane::dialogs {
namespace {

namespace id = resources::control::album_name;
namespace command = resources::command;
namespace text_id = resources::text_id;

constexpr std::size_t kTextRoom = 259;    // what is read back from a box
constexpr std::size_t kCaptionTail = 20;  // the clash question shows the path's end

// Everything up to and including the last "/"; empty when there is none.
std::u16string FolderPart(std::u16string_view path) {
  const auto slash = path.rfind(u'/');
  return slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash + 1));
}

bool Exists(std::u16string_view path) {
  struct stat st {};
  return ::lstat(text::Utf16ToFileName(path).c_str(), &st) == 0;
}

// Whether the playlist at `path` holds a Name parameter line anywhere.
bool HoldsNameLine(std::u16string_view path) {
  catalogue::LineSource source;
  if (!source.Open(text::Utf16ToFileName(path))) return false;
  std::u16string piece;
  bool lineStart = true;
  while (source.Next(piece)) {
    if (lineStart && catalogue::playlist::IsNameParameterLine(piece)) return true;
    lineStart = source.PieceEndsLine();
  }
  return false;
}

// A Ref line in the writer's form whose path names nothing while the card,
// mounted elsewhere now, holds the file: that line naming the file found,
// without its line end, so that the copy stores the path that works.
std::optional<std::string> MovedRefLine(std::u16string_view line, catalogue::MovedPaths& moved) {
  namespace playlist = catalogue::playlist;
  const std::string_view end = playlist::kRef.after.substr(0, playlist::kRef.after.find('\n'));
  if (!playlist::StartsWithForm(line, playlist::kRef.before) || !line.ends_with(text::U16(end))) return std::nullopt;
  const auto value = line.substr(playlist::kRef.before.size(), line.size() - playlist::kRef.before.size() - end.size());
  if (value.find(u'"') != std::u16string_view::npos) return std::nullopt;
  const auto found = moved.Find(playlist::UnescapeValue(value));
  if (!found || !playlist::HrefFitsLine(*found)) return std::nullopt;
  return std::string(playlist::kRef.before) + text::Utf16ToUtf8(playlist::EscapeValue(*found)) + std::string(end);
}

// The copy: every line once, whole and in order, each Name parameter line
// (in the writer's form or another tool's) replaced by the Name line with
// the escaped new name, as the playlist writer writes values. A file that
// has none (another tool's, named after its file) gets one after its first
// line, so that the album bears the name as typed whatever the card does
// with the letter case of file names. A Ref line of a title that moved
// names the file where it is now. A long line comes from the source in
// pieces, which are joined again. The copy is UTF-8 with "\n" line ends, as
// every playlist the program writes; the last line keeps its missing line
// end.
bool WriteRenamedCopy(catalogue::LineSource& source, platform::ReplacingFile& out, std::u16string_view name,
                      bool addNameLine, catalogue::MovedPaths& moved) {
  namespace playlist = catalogue::playlist;
  std::string nameLine(playlist::kName.before);
  nameLine += text::Utf16ToUtf8(playlist::EscapeValue(name));
  nameLine += playlist::kName.after;
  std::u16string piece;
  bool ok = true;
  bool lineStart = true;
  bool replacing = false;  // the rest of a replaced line is dropped
  while (ok && source.Next(piece)) {
    if (lineStart) replacing = playlist::IsNameParameterLine(piece);
    if (replacing) {
      if (lineStart) ok = out.Write(nameLine);
    } else {
      const auto ref = lineStart && source.PieceEndsLine() ? MovedRefLine(piece, moved) : std::nullopt;
      ok = out.Write(ref ? *ref : text::Utf16ToUtf8(piece));
      if (ok && source.PieceEndsLine() && !source.AtEnd()) ok = out.Write("\n");
    }
    lineStart = source.PieceEndsLine();
    if (ok && addNameLine && lineStart) {
      // After the first line; one without a line end gets one first.
      ok = (!source.AtEnd() || out.Write("\n")) && out.Write(nameLine);
      addNameLine = false;
    }
  }
  return ok;
}

}  // namespace

AlbumNameDialog::AlbumNameDialog(ui::Ui& ui, session::App& app, int albumRow)
    : Dialog(ui, resources::kTemplate120), app_(app), albumRow_(albumRow) {}

bool AlbumNameDialog::OnInit() {
  if (!session::OpenInFront(*this, app_, resources::kAlbumNameBar)) return false;
  SetTitle(std::u16string(app_.texts.Text(text_id::kAlbumRenameTitle)));

  auto* name = ItemAs<ui::EditBox>(id::kNameBox);
  name->SetLimit(kTextRoom);
  ItemAs<ui::EditBox>(id::kPathBox)->SetLimit(kTextRoom);
  const catalogue::Catalogue& catalogue = *app_.catalogue;
  if (albumRow_ >= 0 && albumRow_ < catalogue.AlbumCount) {
    Item(id::kPathBox)->SetText(catalogue.Albums[albumRow_].PlaylistPath.View());
    name->SetText(catalogue.Albums[albumRow_].DisplayName.View());
  }
  Item(id::kFileLabel)->SetText(app_.texts.Text(text_id::kNewFileLabel));
  Item(id::kNameLabel)->SetText(app_.texts.Text(text_id::kNewTitleLabel));
  SetFocus(name);
  OverrideKey(ui::vk::Back);
  return true;
}

void AlbumNameDialog::OnHotKey(const ui::KeyEvent& key) {
  if (key.key == ui::vk::Back && key.up) SendBackToFocus(key);
}

void AlbumNameDialog::OnCommand(std::uint32_t command) {
  if (command == command::kConfirm)
    Save();
  else if (command == ui::IdCancel || command == command::kCancel)
    EndDialog(static_cast<int>(command));
}

bool AlbumNameDialog::RefuseName(std::u16string_view name) {
  // The name becomes a file name beside the old one, on a card that holds
  // only what exFAT and FAT hold; it must not lead elsewhere nor be one of
  // Korvane's own files there.
  const playlists::AlbumNameFault fault = playlists::CheckTypedAlbumName(name);
  if (fault == playlists::AlbumNameFault::None) return false;
  GetUi().MessageBox(app_.texts.Text(playlists::AlbumNameFaultText(fault)),
                     app_.texts.ShortText(text_id::kErrorCaption), ui::MessageIcon::Warning, ui::MessageButtons::Ok);
  return true;
}

void AlbumNameDialog::Save() {
  const catalogue::Catalogue& catalogue = *app_.catalogue;
  if (albumRow_ < 0 || albumRow_ >= catalogue.AlbumCount) {
    EndDialog(command::kConfirm);
    return;
  }
  const std::u16string oldPath(catalogue.Albums[albumRow_].PlaylistPath.View());
  catalogue::LineSource source;
  if (!source.Open(text::Utf16ToFileName(oldPath))) return;  // card gone: only Cancel is left

  const std::u16string name(Item(id::kNameBox)->Text());
  if (RefuseName(name)) return;
  const std::u16string newPath = FolderPart(Item(id::kPathBox)->Text()) + name + u".asx";
  Item(id::kPathBox)->SetText(newPath);
  // On a card that ignores letter case, "Rock" renamed "ROCK" names the
  // album's own file: nothing to ask, and nothing to remove afterwards.
  const bool itself = platform::SameFile(text::Utf16ToFileName(newPath), text::Utf16ToFileName(oldPath));
  if (!itself && Exists(newPath)) {
    const std::u16string_view tail =
        std::u16string_view(newPath).substr(newPath.size() > kCaptionTail ? newPath.size() - kCaptionTail : 0);
    if (GetUi().MessageBox(app_.texts.Text(text_id::kAlbumNameTaken), tail, ui::MessageIcon::Information,
                           ui::MessageButtons::YesNo) != ui::IdYes)
      return;
  }

  // The copy goes straight to the new path through a replacing file: it
  // is complete and in place before the old file is removed, so a failure
  // at any point leaves the album as it was.
  platform::ReplacingFile copy;
  catalogue::MovedPaths moved(app_.storageRoot.View());
  const bool copied =
      copy.Open(text::Utf16ToFileName(newPath)) && WriteRenamedCopy(source, copy, name, !HoldsNameLine(oldPath), moved);
  // The old file is closed before the copy goes over it (the same file on
  // a card that ignores case): a FUSE card's driver dies renaming onto a
  // file that is open.
  source.Close();
  const bool placed = copied && copy.Commit();
  // A rename that did not happen is told with the usual playlist-write
  // failure, so that the user does not think it did.
  if (!placed) {
    GetUi().MessageBox(app_.texts.Text(text_id::kCardNotWritable), app_.texts.ShortText(text_id::kErrorCaption),
                       ui::MessageIcon::Error, ui::MessageButtons::Ok);
  } else if (!itself && !platform::RemoveAndSync(text::Utf16ToFileName(oldPath))) {
    GetUi().MessageBox(app_.texts.Text(text_id::kOldFileKept), app_.texts.ShortText(text_id::kErrorCaption),
                       ui::MessageIcon::Warning, ui::MessageButtons::Ok);
  }
  EndDialog(command::kConfirm);
}

}  // namespace korvane::dialogs
