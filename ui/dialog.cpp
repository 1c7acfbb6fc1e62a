#include "ui/dialog.h"

#include <algorithm>

#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/static_text.h"
#include "ui/template_layout.h"
#include "ui/tree_view.h"
#include "ui/ui.h"

namespace korvane::ui {
namespace {

std::unique_ptr<Control> MakeControl(const ControlTemplate& t) {
  std::unique_ptr<Control> control;
  switch (t.kind) {
    case ControlKind::Static:
      control = std::make_unique<StaticText>(t.id, t.align);
      break;
    case ControlKind::TreeView:
      control = std::make_unique<TreeView>(t.id);
      break;
    case ControlKind::Picture:
      control = std::make_unique<Picture>(t.id);
      break;
    case ControlKind::ListBox:
      control = std::make_unique<ListBox>(t.id, (t.style & style::Sorted) != 0);
      break;
    case ControlKind::UpDown:
      control = std::make_unique<UpDown>(t.id);
      break;
    case ControlKind::Edit: {
      auto edit = std::make_unique<EditBox>(t.id, t.style, t.align);
      edit->SetNumbersOnly((t.style & style::Numbers) != 0);
      control = std::move(edit);
      break;
    }
    case ControlKind::CheckBox:
      control = std::make_unique<CheckBox>(t.id, (t.style & style::Multiline) != 0);
      break;
    case ControlKind::GroupBox:
      control = std::make_unique<GroupBox>(t.id);
      break;
  }
  control->SetText(t.text);
  control->Show((t.style & style::Hidden) == 0);
  control->Enable((t.style & style::Disabled) == 0);
  return control;
}

}  // namespace

Dialog::Dialog(Ui& ui, const DialogTemplate& dialogTemplate) : ui_(ui), template_(dialogTemplate) {
  for (const auto& t : template_.controls) {
    Control& control = AddControl(MakeControl(t));
    if (auto* list = dynamic_cast<ListBox*>(&control); list && (t.style & style::Notify)) {
      const int id = t.id;
      list->onSelectionChange = [this, id] { OnSelectionChange(id); };
    }
  }
}

Dialog::~Dialog() { ui_.Forget(*this); }

Control& Dialog::AddControl(std::unique_ptr<Control> control) {
  if (auto* tree = dynamic_cast<TreeView*>(control.get())) {
    const int id = tree->Id();
    tree->onKeyDown = [this, id](const KeyEvent& key) { OnKeyNotify(id, key); };
  }
  controls_.push_back(std::move(control));
  if (!focus_ && controls_.back()->TakesFocus() && controls_.back()->Visible()) focus_ = controls_.back().get();
  return *controls_.back();
}

Control* Dialog::Item(int id) const {
  for (const auto& c : controls_)
    if (c->Id() == id) return c.get();
  return nullptr;
}

void Dialog::OnCommand(std::uint32_t command) {
  if (command == IdCancel) EndDialog(IdCancel);
}

void Dialog::OnKeyNotify(int, const KeyEvent&) {}

void Dialog::OnClose() { EndDialog(IdCancel); }

void Dialog::OnUnhandledKey(const KeyEvent& key) {
  if (key.key == vk::Back) SendCommand(IdCancel);
  else if (key.key == vk::Up || key.key == vk::Down) MoveFocus(key.key == vk::Down);
}

void Dialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

void Dialog::SetSoftKeyBar(SoftKeyBar bar) {
  bar_ = std::move(bar);
  hasBar_ = true;
}

void Dialog::MoveFocus(bool forward) {
  std::vector<Control*> stops;
  for (const auto& c : controls_)
    if (c->Visible() && c->TakesFocus()) stops.push_back(c.get());
  if (stops.empty()) return;
  auto at = std::find(stops.begin(), stops.end(), focus_);
  if (at == stops.end()) {
    focus_ = stops.front();
    return;
  }
  const auto index = static_cast<std::size_t>(at - stops.begin());
  focus_ = stops[(index + (forward ? 1 : stops.size() - 1)) % stops.size()];
}

void Dialog::PostCommand(std::uint32_t command) { ui_.Post(*this, command); }

void Dialog::SendBackToFocus(const KeyEvent& back) {
  const KeyEvent press{vk::Back, back.text, false};  // Backspace stays Backspace
  if (!focus_ || !focus_->Visible() || !focus_->OnKey(press)) OnUnhandledKey(press);
}

void Dialog::Layout(const Rect& client) {
  PlaceTemplateControls(template_, [this](int id) { return Item(id); }, client);
}

void Dialog::Draw(Surface& surface) const {
  for (const auto& c : controls_)
    if (c->Visible() && c->Redraws()) c->Draw(surface, c.get() == focus_);
}

}  // namespace korvane::ui
