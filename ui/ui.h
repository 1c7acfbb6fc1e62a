// The toolkit's loop: runs dialogs modally (nested), delivers keys, posted
// commands and hand-overs, draws the dialog in front with its title,
// soft-key bar, pop-up menu and message boxes, and offers the beep, the
// wait cursor and message boxes. One thread; nothing here knows curses.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"
#include "ui/events.h"

namespace korvane::ui {

enum class MessageIcon { None, Error, Warning, Question, Information };
enum class MessageButtons { Ok, YesNo };

// The button captions of message boxes, in the program's language.
struct MessageBoxCaptions {
  std::u16string ok = u"OK";
  std::u16string yes = u"Yes";
  std::u16string no = u"No";
};

class Ui {
 public:
  Ui(EventSource& events, Renderer& renderer);
  ~Ui();

  // Starts `dialog` (OnInit) and runs a loop until it ends; returns its
  // result (-1 when OnInit failed). Loops nest: a dialog opened from a
  // handler runs inside the loop of the one that opened it.
  int RunModal(Dialog& dialog);

  // Queues a command for `target`; it runs from whichever loop runs next.
  void Post(Dialog& target, std::uint32_t command);
  // Calls `target`'s OnWakeUp once `delay` has passed, if it still runs
  // then. One wake-up is asked at a time: a new request replaces the one
  // before.
  void WakeAfter(Dialog& target, std::chrono::milliseconds delay);

  // A modal message box over the dialog in front; IdOk, IdYes or IdNo
  // (Back answers IdNo, or IdOk for a box with one button).
  int MessageBox(std::u16string_view text, std::u16string_view caption, MessageIcon icon, MessageButtons buttons);
  void SetMessageBoxCaptions(MessageBoxCaptions captions) { captions_ = std::move(captions); }

  void Beep();
  // While on, the front end shows that the program is busy.
  void SetWaitCursor(bool on);
  bool WaitCursor() const { return waitCursor_; }
  // Draws at once (a handler showing progress during long work).
  void Repaint();
  // Whether the session is ending, or its end was asked for while a handler
  // keeps the loop busy: long work asks between its steps and gives up, so
  // that a termination signal is obeyed at once rather than when it is done.
  bool EndAsked() { return closing_ || events_.EndAsked(); }

  // The dialogs running, bottom first.
  const std::vector<Dialog*>& Stack() const { return stack_; }
  Dialog* Front() const { return stack_.empty() ? nullptr : stack_.back(); }

  // Drops queued commands of a dialog that goes away.
  void Forget(Dialog& dialog);

 private:
  struct Posted {
    Dialog* target;
    std::uint32_t command;
  };
  void Dispatch(const Event& event);
  void DispatchKey(const KeyEvent& key);
  void DispatchPress(Dialog& dialog, const KeyEvent& key);
  void DispatchRelease(Dialog& dialog, const KeyEvent& key);
  // Hands a press to the open pop-up menu; false when it goes on to the
  // dialog (the other soft key, which opens its own pop-up).
  bool PopupTakes(Dialog& dialog, const KeyEvent& key);
  void RunPosted();
  void Draw();
  void ClosePopup();

  EventSource& events_;
  Renderer& renderer_;
  std::vector<Dialog*> stack_;
  std::deque<Posted> posted_;
  MessageBoxCaptions captions_;
  bool waitCursor_ = false;
  bool closing_ = false;
  void OpenPopup(Dialog& dialog, const SoftKey& key, bool fromRight);

  // The open pop-up menu, if any, and the dialog it belongs to.
  std::unique_ptr<class PopupMenu> popup_;
  Dialog* popupOwner_ = nullptr;
  // Who asked for the wake-up on its way, if anyone.
  Dialog* wakeTarget_ = nullptr;

  // Each key held down and the dialog that took its press. A release goes
  // to that dialog only, and only while it is in front: the Back that
  // answers a message box must not reach the dialog beneath once the box has
  // gone. Releases of presses a pop-up menu took, or that came before any
  // window, go nowhere.
  std::map<VirtualKey, Dialog*> pressedIn_;
};

}  // namespace korvane::ui
