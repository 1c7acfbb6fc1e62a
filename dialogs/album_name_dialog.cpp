#include "dialogs/album_name_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "catalogue/line_source.h"
#include "catalogue/playlist_format.h"
#include "platform/replacing_file.h"
#include "resources/templates/templates.h"
#include "shell/front_dialog.h"
#include "text/unicode.h"
#include "ui/edit_box.h"
#include "ui/ui.h"

namespace korvane::dialogs {
namespace {

constexpr int kNameLabel = 1019;
constexpr int kNameBox = 1011;
constexpr int kFileLabel = 1020;
constexpr int kPathBox = 1010;  // the album's path, then the new path
constexpr std::uint32_t kSave = 40054;
constexpr std::uint32_t kCancelKey = 50002;
constexpr std::size_t kTextRoom = 259;    // what is read back from a box
constexpr std::size_t kCaptionTail = 20;  // the clash question shows the path's end

constexpr std::uint32_t kOutsideRootWarning = 60022;  // a name that would leave the album folder

// Everything up to and including the last "/"; empty when there is none.
std::u16string FolderPart(std::u16string_view path) {
  const auto slash = path.rfind(u'/');
  return slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash + 1));
}

bool Exists(std::u16string_view path) {
  struct stat st {};
  return ::lstat(text::Utf16ToFileName(path).c_str(), &st) == 0;
}

// The copy: every line once, in order, a line (or piece of a long line)
// holding "Name" in quotes replaced as a whole by the Name line with the
// escaped new name, as the playlist writer writes values. The copy is UTF-8
// with "\n" line ends, as every playlist the program writes; the last line
// keeps its missing line end.
bool WriteRenamedCopy(catalogue::LineSource& source, platform::ReplacingFile& out, std::u16string_view name) {
  namespace playlist = catalogue::playlist;
  std::string nameLine(playlist::kName.before);
  nameLine += text::Utf16ToUtf8(playlist::EscapeValue(name));
  nameLine += playlist::kName.after;
  std::u16string piece;
  bool ok = true;
  while (ok && source.Next(piece)) {
    if (piece.find(playlist::kNameName) != std::u16string::npos) {
      ok = out.Write(nameLine);
    } else {
      ok = out.Write(text::Utf16ToUtf8(piece));
      if (ok && !source.AtEnd()) ok = out.Write("\n");
    }
  }
  return ok;
}

// Puts the finished copy `tempPath` at `newPath` through a replacing file.
// Deleting the old file first and then moving the copy would leave the copy
// in the temporary folder as the only one whenever the file system refuses
// the new name. So the new file is complete and in place before the old one
// is removed: a failure at any point leaves the album as it was.
bool PutInPlace(const std::string& tempPath, std::u16string_view newPath, std::u16string_view oldPath) {
  const int fd = ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  platform::ReplacingFile target;
  bool ok = target.Open(text::Utf16ToFileName(newPath));
  std::array<char, 16 * 1024> buffer{};
  while (ok) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = target.Write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  ::close(fd);
  ok = ok && target.Commit();
  // Renaming to the same path replaced the file in place: nothing to remove.
  if (ok && newPath != oldPath) ::unlink(text::Utf16ToFileName(oldPath).c_str());
  return ok;
}

}  // namespace

AlbumNameDialog::AlbumNameDialog(ui::Ui& ui, shell::App& app, int albumRow)
    : Dialog(ui, resources::kTemplate120), app_(app), albumRow_(albumRow) {}

bool AlbumNameDialog::OnInit() {
  if (!shell::OpenInFront(*this, app_, 143)) return false;
  SetTitle(std::u16string(app_.texts.Text(40052)));

  auto* name = ItemAs<ui::EditBox>(kNameBox);
  name->SetLimit(kTextRoom);
  ItemAs<ui::EditBox>(kPathBox)->SetLimit(kTextRoom);
  const catalogue::Catalogue& catalogue = *app_.catalogue;
  if (albumRow_ >= 0 && albumRow_ < catalogue.AlbumCount) {
    Item(kPathBox)->SetText(catalogue.Albums[albumRow_].PlaylistPath.View());
    name->SetText(catalogue.Albums[albumRow_].DisplayName.View());
  }
  Item(kFileLabel)->SetText(app_.texts.Text(40062));
  Item(kNameLabel)->SetText(app_.texts.Text(40063));
  SetFocus(name);
  OverrideKey(ui::vk::Back);
  return true;
}

void AlbumNameDialog::OnHotKey(const ui::KeyEvent& key) {
  if (key.key == ui::vk::Back && key.up) SendBackToFocus();
}

void AlbumNameDialog::OnCommand(std::uint32_t command) {
  if (command == kSave)
    Save();
  else if (command == ui::IdCancel || command == kCancelKey)
    EndDialog(static_cast<int>(command));
}

bool AlbumNameDialog::RefuseName(std::u16string_view name) {
  std::u16string_view warning;
  std::u16string_view caption = app_.texts.ShortText(60003);
  // An empty name would make a file called ".asx" with an empty Name line;
  // it is refused as the generation dialog refuses an empty album title.
  if (name.empty()) warning = app_.texts.Text(60004);
  // The name becomes a file name beside the old one: a "/" or the names of
  // the folder itself and its parent would put the file elsewhere.
  else if (name.find(u'/') != std::u16string_view::npos || name == u"." || name == u"..")
    warning = app_.texts.Text(kOutsideRootWarning);
  else
    return false;
  GetUi().MessageBox(warning, caption, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
  return true;
}

void AlbumNameDialog::Save() {
  const catalogue::Catalogue& catalogue = *app_.catalogue;
  if (albumRow_ < 0 || albumRow_ >= catalogue.AlbumCount) {
    EndDialog(kSave);
    return;
  }
  const std::u16string oldPath(catalogue.Albums[albumRow_].PlaylistPath.View());
  catalogue::LineSource source;
  if (!source.Open(text::Utf16ToFileName(oldPath))) return;  // card gone: only Cancel is left

  const std::u16string name(Item(kNameBox)->Text());
  if (RefuseName(name)) return;
  const std::u16string newPath = FolderPart(Item(kPathBox)->Text()) + name + u".asx";
  Item(kPathBox)->SetText(newPath);
  if (newPath != oldPath && Exists(newPath)) {
    const std::u16string_view tail =
        std::u16string_view(newPath).substr(newPath.size() > kCaptionTail ? newPath.size() - kCaptionTail : 0);
    if (GetUi().MessageBox(app_.texts.Text(40053), tail, ui::MessageIcon::Information,
                           ui::MessageButtons::YesNo) != ui::IdYes)
      return;
  }

  const std::string tempPath = text::Utf16ToFileName(app_.tempFolder + name + u".tmp");
  platform::ReplacingFile copy;
  if (!copy.Open(tempPath)) return;
  const bool copied = WriteRenamedCopy(source, copy, name) && copy.Commit();
  source.Close();
  const bool placed = copied && PutInPlace(tempPath, newPath, oldPath);
  // The copy served its purpose either way; the album's file is whole.
  ::unlink(tempPath.c_str());
  // A rename that did not happen is told with the usual playlist-write
  // failure, so that the user does not think it did.
  if (!placed)
    GetUi().MessageBox(app_.texts.Text(60008), app_.texts.ShortText(60003), ui::MessageIcon::Error,
                       ui::MessageButtons::Ok);
  EndDialog(kSave);
}

}  // namespace korvane::dialogs
