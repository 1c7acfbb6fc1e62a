// korvane-card-commands rename NAME | delete | generate TITLE
//
// Runs one command of the main window on the card, with the keys a user
// would press played from a script instead of read from a terminal, for
// tests that watch from outside what the command does to the card (its
// system calls under strace):
//   rename NAME     the album under the caret at start renamed to NAME
//   delete          that album deleted, its folder's files too
//   generate TITLE  the generation dialog's first source made the album
//                   TITLE (the card's loose files when it has any)
// The card, the settings and the temporary folders come from the
// environment, as for korvane (KORVANE_CARDS, XDG_CONFIG_HOME, TMPDIR,
// XDG_RUNTIME_DIR). Exit 0 once the main window has run, 2 on a usage error.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/card_source.h"
#include "platform/user_dirs.h"
#include "resources/control_ids.h"
#include "session/app.h"
#include "shell/startup.h"
#include "text/unicode.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace korvane::testing {
namespace {

constexpr std::uint32_t kRename = 40063, kDelete = 40058, kFindAlbums = 40039;

// Scripts the keys of the command that `args` names; false when they name
// none.
bool Script(ui::ScriptedEvents& events, session::App& app, const std::vector<std::string>& args) {
  // Sent from the script, so that the dialog it opens takes the steps that
  // follow.
  const auto open = [&](std::uint32_t command) {
    events.Then([&app, command] { app.activeDialog->SendCommand(command); });
  };
  const auto type = [&](int box, const std::string& word) {
    events.Then([&app, box, word] { app.activeDialog->Item(box)->SetText(text::FileNameToUtf16(word)); });
  };
  if (args.size() == 1 && args[0] == "delete") {
    open(kDelete);
    events.Press(ui::vk::SoftLeft).Press(ui::vk::SoftLeft);  // Yes to the album, Yes to its files
  } else if (args.size() == 2 && args[0] == "rename") {
    open(kRename);
    type(resources::control::album_name::kNameBox, args[1]);
    events.Press(ui::vk::SoftLeft);  // Save
  } else if (args.size() == 2 && args[0] == "generate") {
    open(kFindAlbums);
    type(resources::control::generation::kTitle, args[1]);
    events.Press(ui::vk::SoftLeft).Press(ui::vk::SoftRight);  // Generate, Close
  } else {
    return false;
  }
  events.Press(ui::DigitKey(5));  // Quit
  return true;
}

}  // namespace

int RunCardCommand(const std::vector<std::string>& args) {
  const platform::Environment env = platform::ProcessEnvironment();
  session::App app(env, platform::SystemCardSource(env));
  app.Start(platform::PrivateTempFolder(env));
  app.settings.FirstRun = false;  // no options dialog before the command
  ui::ScriptedEvents events;
  if (!Script(events, app, args)) {
    std::fputs("usage: korvane-card-commands rename NAME | delete | generate TITLE\n", stderr);
    return 2;
  }
  ui::TextGridRenderer renderer(40, 20);
  ui::Ui ui(events, renderer);
  shell::RunMainWindow(app, ui);
  return 0;
}

}  // namespace korvane::testing

int main(int argc, char** argv) { return korvane::testing::RunCardCommand({argv + 1, argv + argc}); }
