#include "dialogs/about_box.h"

#include <algorithm>
#include <string>

#include "resources/icons.h"
#include "resources/templates/templates.h"
#include "shell/front_dialog.h"
#include "ui/edit_box.h"
#include "ui/template_layout.h"

namespace korvane::dialogs {
namespace {

constexpr int kIcon = -1;  // the picture that shows the program's icon
constexpr int kProgramIcon = 130;
constexpr int kVersion = 1046;
constexpr int kDescription = 1012;
constexpr int kCredits = 1048;
constexpr int kRoomToSpare = 1 << 16;  // rows, more than any template takes

// Passes drawing on to `target` only inside the rows of `area`, so that
// controls scrolled partly out of the client area are cut at its edges.
class RowClip : public ui::Surface {
 public:
  RowClip(ui::Surface& target, const ui::Rect& area) : target_(target), area_(area) {}
  int Width() const override { return target_.Width(); }
  int Height() const override { return target_.Height(); }
  bool Unicode() const override { return target_.Unicode(); }
  void Put(int x, int y, std::u16string_view text, const ui::Style& style) override {
    if (y >= area_.y && y < area_.y + area_.height) target_.Put(x, y, text, style);
  }
  void Fill(const ui::Rect& area, const ui::Style& style) override {
    const int top = std::max(area.y, area_.y);
    const int bottom = std::min(area.y + area.height, area_.y + area_.height);
    if (bottom > top) target_.Fill({area.x, top, area.width, bottom - top}, style);
  }

 private:
  ui::Surface& target_;
  ui::Rect area_;
};

}  // namespace

AboutBox::AboutBox(ui::Ui& ui, shell::App& app) : ui::Dialog(ui, resources::kTemplate174), app_(app) {}

bool AboutBox::OnInit() {
  if (!shell::OpenInFront(*this, app_, 175)) return false;
  SetTitle(std::u16string(app_.texts.Text(50025)));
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

void AboutBox::OnUnhandledKey(const ui::KeyEvent& key) {
  if (key.key == ui::vk::Up || key.key == ui::vk::Down) {
    scroll_ = std::clamp(scroll_ + (key.key == ui::vk::Down ? 1 : -1), 0, maxScroll_);
    return;
  }
  ui::Dialog::OnUnhandledKey(key);
}

void AboutBox::Layout(const ui::Rect& client) {
  client_ = client;
  // Laid out first with room to spare, to learn the rows it takes at this
  // width; then over those rows, moved up by the scroll. Draw cuts what lies
  // off the screen.
  const auto find = [this](int id) { return Item(id); };
  const int rows = ui::PlaceTemplateControls(Template(), find, {client.x, client.y, client.width, kRoomToSpare});
  maxScroll_ = std::max(0, rows - client.height);
  scroll_ = std::min(scroll_, maxScroll_);
  ui::PlaceTemplateControls(Template(), find, {client.x, client.y - scroll_, client.width, client.height + maxScroll_});
}

void AboutBox::Draw(ui::Surface& surface) const {
  RowClip clip(surface, client_);
  ui::Dialog::Draw(clip);
  if (const auto glyph = resources::LoadIcon(kProgramIcon)) {
    const ui::Rect& icon = Item(kIcon)->Bounds();
    clip.Put(icon.x, icon.y, surface.Unicode() ? glyph->unicode : glyph->ascii, {});
  }
  // Arrows at the right edge say that there is more above or below.
  const int right = client_.x + client_.width - 1;
  if (scroll_ > 0) surface.Put(right, client_.y, surface.Unicode() ? u"↑" : u"^", {});
  if (scroll_ < maxScroll_) surface.Put(right, client_.y + client_.height - 1, surface.Unicode() ? u"↓" : u"v", {});
}

}  // namespace korvane::dialogs
