#include "shell/startup.h"

#include "shell/main_window.h"

namespace korvane::shell {

int RunMainWindow(App& app, ui::Ui& ui) {
  MainWindow window(ui, app);
  return ui.RunModal(window) < 0 ? kExitNoWindow : kExitNormal;
}

}  // namespace korvane::shell
