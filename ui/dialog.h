// A dialog: a full-screen window built from a template, with a title, a
// soft-key bar and controls, run modally by the Ui. Subclasses override the
// handlers they need, as a dialog procedure answers its messages.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/dialog_template.h"
#include "ui/menu.h"

namespace korvane::ui {

class Ui;

inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;  // also the command of the Back key
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

class Dialog {
 public:
  // Builds the template's controls.
  Dialog(Ui& ui, const DialogTemplate& dialogTemplate);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // ---- Handlers ----
  // Runs once when the dialog starts; false ends it with -1.
  virtual bool OnInit() { return true; }
  // A command from a menu, a soft key, a posted or sent command. The
  // default ends the dialog on IdCancel with IdCancel.
  virtual void OnCommand(std::uint32_t command);
  // A key press reached control `controlId` (TVN_KEYDOWN and the like),
  // before the control acts on it; true keeps the control from acting on it.
  virtual bool OnKeyNotify(int controlId, const KeyEvent& key);
  // A notifying list box moved to another entry.
  virtual void OnSelectionChange(int) {}
  // An overridden key (OverrideKey), on press and on release.
  virtual void OnHotKey(const KeyEvent&) {}
  // A pop-up of the soft-key bar's menu is about to open.
  virtual void OnInitMenuPopup(MenuItem&) {}
  // A second launch handed over (only the dialog at the bottom gets it).
  virtual void OnHandOver() {}
  // A program started from here ended (only the dialog at the bottom gets it).
  virtual void OnChildEnded() {}
  // A close request; the default ends the dialog with IdCancel.
  virtual void OnClose();
  // The time asked for with WakeAfter has passed.
  virtual void OnWakeUp() {}
  // The dialog has ended and is about to go.
  virtual void OnDestroy() {}
  // Places the controls in `client` (cells). The default lays the template
  // out (PlaceTemplateControls); when it is taller than the client, it
  // scrolls: a column is left to the marks that more lies above or below,
  // and the view follows the focus, to the end on the last control that
  // takes it.
  virtual void Layout(const Rect& client);
  // A key no control took: Back sends IdCancel, Up and Down move the focus,
  // or scroll by a row a dialog where nothing takes the focus.
  virtual void OnUnhandledKey(const KeyEvent& key);
  // An overlay (a message box) is drawn over the dialog beneath it rather
  // than filling the screen.
  virtual bool IsOverlay() const { return false; }

  // ---- Operations ----
  void EndDialog(int result);
  bool Ended() const { return ended_; }
  int Result() const { return result_; }

  const std::u16string& Title() const { return title_; }
  void SetTitle(std::u16string title) { title_ = std::move(title); }

  void SetSoftKeyBar(SoftKeyBar bar);
  SoftKeyBar* GetSoftKeyBar() { return hasBar_ ? &bar_ : nullptr; }
  const SoftKeyBar* GetSoftKeyBar() const { return hasBar_ ? &bar_ : nullptr; }

  // Hands `key` to OnHotKey instead of its usual meaning.
  void OverrideKey(VirtualKey key) { overridden_.insert(key); }
  bool IsOverridden(VirtualKey key) const { return overridden_.count(key) != 0; }

  Control* Item(int id) const;
  template <class T>
  T* ItemAs(int id) const {
    return dynamic_cast<T*>(Item(id));
  }
  // Adds a control the template does not hold.
  Control& AddControl(std::unique_ptr<Control> control);
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  Control* Focus() const { return focus_; }
  void SetFocus(Control* control) { focus_ = control; }
  // Moves the focus to the next (or previous) visible control that takes it.
  void MoveFocus(bool forward);

  // Hands a Back key taken over with OverrideKey (its press or release) to
  // the focused control, so that it erases a character in an edit box;
  // elsewhere, or when an empty box leaves it, Back keeps its usual meaning.
  void SendBackToFocus(const KeyEvent& back);

  void PostCommand(std::uint32_t command);
  void SendCommand(std::uint32_t command) { OnCommand(command); }
  // Has OnWakeUp called once `delay` has passed (Ui::WakeAfter).
  void WakeAfter(std::chrono::milliseconds delay);

  Ui& GetUi() const { return ui_; }
  const DialogTemplate& Template() const { return template_; }

  // Draws the client area; the Ui draws the title, the bar and pop-ups.
  virtual void Draw(Surface& surface) const;

 private:
  // The visible controls that take the focus, in template order.
  std::vector<Control*> FocusStops() const;
  // Keeps the focus in the view of a layout `rows` tall.
  void FollowFocus(int rows);

  Ui& ui_;
  const DialogTemplate& template_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
  std::u16string title_;
  SoftKeyBar bar_;
  bool hasBar_ = false;
  std::set<VirtualKey> overridden_;
  bool ended_ = false;
  int result_ = 0;
  Rect client_;
  int scroll_ = 0;     // rows of the layout above the client area
  int maxScroll_ = 0;  // rows the layout overflows the client by
};

}  // namespace korvane::ui
