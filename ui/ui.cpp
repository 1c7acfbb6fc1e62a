#include "ui/ui.h"

#include <algorithm>
#include <utility>

#include "ui/frame.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace korvane::ui {

Ui::Ui(EventSource& events, Renderer& renderer) : events_(events), renderer_(renderer) {}

Ui::~Ui() = default;

int Ui::RunModal(Dialog& dialog) {
  stack_.push_back(&dialog);
  if (!dialog.OnInit()) dialog.EndDialog(-1);
  while (!dialog.Ended()) {
    RunPosted();
    if (dialog.Ended()) break;
    if (closing_) {
      // Every running dialog is asked to close, the one in front first.
      Dialog* front = Front();
      front->OnClose();
      if (!front->Ended()) front->EndDialog(IdCancel);
      continue;
    }
    Draw();
    Dispatch(events_.Next());
  }
  if (popupOwner_ == &dialog) ClosePopup();
  dialog.OnDestroy();
  stack_.pop_back();
  Forget(dialog);
  // Keys still held were pressed in a window that is gone: their releases
  // belong to no one, even should a new dialog take its place in memory.
  std::erase_if(pressedIn_, [&](const auto& held) { return held.second == &dialog; });
  return dialog.Result();
}

void Ui::Post(Dialog& target, std::uint32_t command) { posted_.push_back({&target, command}); }

void Ui::Forget(Dialog& dialog) {
  std::erase_if(posted_, [&](const Posted& p) { return p.target == &dialog; });
  if (wakeTarget_ == &dialog) wakeTarget_ = nullptr;
}

void Ui::WakeAfter(Dialog& target, std::chrono::milliseconds delay) {
  wakeTarget_ = &target;
  events_.WakeAfter(delay);
}

void Ui::RunPosted() {
  // Only what was queued before: a command that posts another runs it on the
  // next turn, after the screen has been drawn.
  for (std::size_t n = posted_.size(); n > 0 && !posted_.empty(); --n) {
    const Posted p = posted_.front();
    posted_.pop_front();
    const bool running = std::find(stack_.begin(), stack_.end(), p.target) != stack_.end();
    if (running && !p.target->Ended()) p.target->OnCommand(p.command);
  }
}

void Ui::Dispatch(const Event& event) {
  switch (event.kind) {
    case Event::Kind::Key:
      DispatchKey(event.key);
      break;
    case Event::Kind::Resize:
      break;  // the next frame is laid out at the new size
    case Event::Kind::HandOver:
      if (!stack_.empty()) stack_.front()->OnHandOver();
      break;
    case Event::Kind::ChildEnded:
      if (!stack_.empty()) stack_.front()->OnChildEnded();
      break;
    case Event::Kind::Close:
      closing_ = true;
      break;
    case Event::Kind::WakeUp:
      // Forget() dropped a target that went away.
      if (Dialog* const wake = std::exchange(wakeTarget_, nullptr)) wake->OnWakeUp();
      break;
  }
}

void Ui::OpenPopup(Dialog& dialog, const SoftKey& key, bool fromRight) {
  SoftKeyBar* bar = dialog.GetSoftKeyBar();
  if (key.popup < 0 || static_cast<std::size_t>(key.popup) >= bar->menu.items.size()) {
    if (key.command != 0) dialog.PostCommand(key.command);
    return;
  }
  popup_ = std::make_unique<PopupMenu>(bar->menu.items[static_cast<std::size_t>(key.popup)], fromRight,
                                       [&dialog](MenuItem& popup) { dialog.OnInitMenuPopup(popup); });
  popupOwner_ = &dialog;
}

void Ui::ClosePopup() {
  popup_.reset();
  popupOwner_ = nullptr;
}

void Ui::DispatchKey(const KeyEvent& key) {
  Dialog* dialog = Front();
  if (!dialog) return;
  if (key.up)
    DispatchRelease(*dialog, key);
  else
    DispatchPress(*dialog, key);
}

void Ui::DispatchRelease(Dialog& dialog, const KeyEvent& key) {
  const auto held = pressedIn_.find(key.key);
  if (held == pressedIn_.end()) return;
  const bool ownPress = held->second == &dialog;
  pressedIn_.erase(held);
  if (ownPress && dialog.IsOverridden(key.key)) dialog.OnHotKey(key);
}

bool Ui::PopupTakes(Dialog& dialog, const KeyEvent& key) {
  std::uint32_t chosen = 0;
  const bool fromRight = popup_->FromRight();
  switch (popup_->OnKey(key, chosen)) {
    case PopupMenu::Outcome::Open:
      return true;
    case PopupMenu::Outcome::Chosen:
      ClosePopup();
      dialog.PostCommand(chosen);
      return true;
    case PopupMenu::Outcome::Closed:
      ClosePopup();
      // The other soft key goes straight to its own pop-up.
      return !((key.key == vk::SoftLeft && fromRight) || (key.key == vk::SoftRight && !fromRight));
  }
  return true;
}

void Ui::DispatchPress(Dialog& dialog, const KeyEvent& key) {
  if (popup_ && popupOwner_ == &dialog && PopupTakes(dialog, key)) {
    pressedIn_.erase(key.key);
    return;
  }
  // Recorded before the dialog handles the press: a handler may run a nested
  // loop, in which this key's release arrives while another window is in front.
  pressedIn_[key.key] = &dialog;
  if (dialog.IsOverridden(key.key)) {
    dialog.OnHotKey(key);
    return;
  }
  if (const SoftKeyBar* bar = dialog.GetSoftKeyBar(); bar && (key.key == vk::SoftLeft || key.key == vk::SoftRight)) {
    const bool right = key.key == vk::SoftRight;
    OpenPopup(dialog, right ? bar->right : bar->left, right);
    return;
  }
  Control* focus = dialog.Focus();
  if (focus && focus->Visible() && focus->OnKey(key)) return;
  dialog.OnUnhandledKey(key);
}

int Ui::MessageBox(std::u16string_view text, std::u16string_view caption, MessageIcon icon, MessageButtons buttons) {
  MessageBoxDialog box(*this, text, caption, icon, buttons, captions_);
  return RunModal(box);
}

void Ui::Beep() { renderer_.Beep(); }

void Ui::SetWaitCursor(bool on) {
  waitCursor_ = on;
  Repaint();
}

void Ui::Repaint() { Draw(); }

void Ui::Draw() {
  Surface& surface = renderer_.BeginFrame();
  if (!stack_.empty()) {
    // The dialog in front fills the screen, unless it is an overlay: then the
    // last full-screen dialog is drawn first and the overlays over it.
    std::size_t base = stack_.size() - 1;
    while (base > 0 && stack_[base]->IsOverlay()) --base;
    Dialog& full = *stack_[base];
    DrawTitleRow(surface, full.Title(), waitCursor_);
    full.Layout({0, 1, surface.Width(), std::max(0, surface.Height() - 2)});
    full.Draw(surface);
    for (std::size_t i = base + 1; i < stack_.size(); ++i) stack_[i]->Draw(surface);
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
      if (const SoftKeyBar* bar = (*it)->GetSoftKeyBar()) {
        DrawSoftKeyRow(surface, *bar);
        break;
      }
    }
    if (popup_ && popupOwner_ == Front()) popup_->Draw(surface);
  }
  renderer_.EndFrame();
}

}  // namespace korvane::ui
