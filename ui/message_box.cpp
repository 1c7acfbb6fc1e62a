/*
 * Composes a message's text and soft keys, turns leftover key presses into commands, and draws the
 * text in a centred frame. Soft keys and OnUnhandledKey share one set of command ids, and
 * OnCommand ends the dialog with a button's id as its result.
 */
#include "ui/message_box.h"

#include <algorithm>

#include "ui/frame.h"
#include "ui/word_wrap.h"

namespace korvane::ui {
namespace {

constexpr DialogTemplate kNoControls{0, 0, 0, {}};

std::u16string_view IconMark(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return u"(X) ";
    case MessageIcon::Warning:
      return u"(!) ";
    case MessageIcon::Question:
      return u"(?) ";
    case MessageIcon::Information:
      return u"(i) ";
    case MessageIcon::None:
      break;
  }
  return u"";
}

}  // namespace

MessageBoxDialog::MessageBoxDialog(Ui& ui, std::u16string_view text, std::u16string_view caption, MessageIcon icon,
                                   MessageButtons buttons, const MessageBoxCaptions& captions)
    : Dialog(ui, kNoControls), text_(IconMark(icon)), caption_(caption), buttons_(buttons) {
  // The icon's mark is already in text_, so it wraps with the first line and takes cells from it.
  text_ += text;
  SoftKeyBar bar;
  if (buttons == MessageButtons::YesNo) {
    bar.left = {IdYes, captions.yes};
    bar.right = {IdNo, captions.no};
  } else {
    bar.left = {IdOk, captions.ok};
  }
  SetSoftKeyBar(std::move(bar));
}

void MessageBoxDialog::OnCommand(std::uint32_t command) {
  const bool yesNo = buttons_ == MessageButtons::YesNo;
  // IdCancel is not passed on as a result: a box with only OK answers IdOk even to Back. Commands
  // other than the four named here leave the dialog open.
  if (command == IdCancel)
    EndDialog(yesNo ? IdNo : IdOk);  // Back refuses
  else if (command == IdYes || command == IdNo || command == IdOk)
    EndDialog(static_cast<int>(command));
}

void MessageBoxDialog::OnUnhandledKey(const KeyEvent& key) {
  if (key.key == vk::Action)
    OnCommand(buttons_ == MessageButtons::YesNo ? IdYes : IdOk);
  else if (key.key == vk::Back)
    OnCommand(IdCancel);
}

std::vector<std::u16string> MessageBoxDialog::Wrap(std::u16string_view text, int width) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  // The `<=` admits one last empty paragraph, so "a\n" gives "a" and a blank line, and an empty
  // text still gives one line.
  while (start <= text.size()) {
    const std::size_t newline = text.find(u'\n', start);
    std::u16string_view paragraph =
        text.substr(start, newline == std::u16string_view::npos ? text.npos : newline - start);
    // Measured in cells, so that a line of wide characters stays inside the frame.
    const std::vector<std::u16string_view> wrapped = WrapToCells(paragraph, std::max(width, 1));
    // A paragraph that wraps to nothing keeps a row of its own, so blank lines in the message
    // survive.
    if (wrapped.empty()) lines.emplace_back();
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    if (newline == std::u16string_view::npos) break;
    start = newline + 1;
  }
  return lines;
}

void MessageBoxDialog::Draw(Surface& surface) const {
  // On a surface 30 wide the box takes 28 cells and the text 24, two columns in from each side;
  // from 38 up the box stays at 36.
  const int width = std::min(surface.Width() - 2, 36);
  const auto lines = Wrap(text_, width - 4);
  const int height = std::min(static_cast<int>(lines.size()) + 2, surface.Height() - 2);
  const Rect box{(surface.Width() - width) / 2, std::max(1, (surface.Height() - height) / 2), width, height};
  DrawBox(surface, box, caption_, Style{});
  // The height never exceeds the line count plus two, which keeps the index in range; on 10 rows
  // at most 6 lines are drawn.
  for (int i = 0; i < height - 2; ++i)
    surface.Put(box.x + 2, box.y + 1 + i, lines[static_cast<std::size_t>(i)], Style{});
}

}  // namespace korvane::ui
