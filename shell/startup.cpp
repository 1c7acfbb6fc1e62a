/*
 * Shows a pending settings notice, then runs the main window modally and turns its result into the
 * exit code.
 */
#include "shell/startup.h"

#include <string>

#include "resources/text_ids.h"
#include "shell/main_window.h"
#include "text/marks.h"
#include "text/unicode.h"

namespace korvane::shell {
namespace {

using namespace resources::text_id;

}  // namespace

int RunMainWindow(session::App& app, ui::Ui& ui) {
  TellUnusedSettings(app, ui);
  MainWindow window(ui, app);
  // Only a negative result means the window could not be created; zero and above count as a normal
  // run.
  return ui.RunModal(window) < 0 ? kExitNoWindow : kExitNormal;
}

void TellUnusedSettings(session::App& app, ui::Ui& ui) {
  if (app.unusedSettingsFile.empty()) return;
  const std::u16string message =
      text::FillMarks(app.texts.Text(kSettingsNotUsed), {text::FileNameToUtf16(app.unusedSettingsFile)});
  // Cleared once the message holds the name, so a second call returns at the empty check.
  app.unusedSettingsFile.clear();
  ui.MessageBox(message, app.texts.ShortText(kErrorCaption), ui::MessageIcon::Warning, ui::MessageButtons::Ok);
}

}  // namespace korvane::shell
