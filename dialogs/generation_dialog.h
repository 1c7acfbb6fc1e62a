// The album generation dialog (template 111): the user picks a place that
// holds music, types the album title, chooses quick or precise durations and
// generates; the dialog stays open so that several folders can become albums
// one after the other. While a generation runs, the status line names each
// file as it is accepted and the list of added names fills, so the work can
// be followed in a terminal. Ends with 2 (cancel, also a hand-over) or 50002
// (Close); the caller refreshes the catalogue afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "playlists/generation.h"
#include "session/app.h"
#include "ui/dialog.h"
#include "ui/ui.h"

namespace korvane::dialogs {

class GenerationDialog : public ui::Dialog {
 public:
  GenerationDialog(ui::Ui& ui, session::App& app);

  bool OnInit() override;
  void OnCommand(std::uint32_t command) override;
  void OnSelectionChange(int controlId) override;
  void OnHotKey(const ui::KeyEvent& key) override;

 private:
  class Progress;

  // The title proposed for the selected source: the next free folder name
  // for the root entry, the folder's own name otherwise.
  std::u16string DefaultTitle() const;
  void SourceChosen();
  void Generate();
  // Runs the generation itself under the wait cursor; -1, 0 or n.
  int Run(const std::u16string& title, const playlists::GenerationPlan& plan, bool fastMode);
  void ShowResult(int result, bool listWasShown);
  void SetStatus(std::u16string_view text);
  void ShowResultList(bool visible);
  void Message(std::u16string_view text, std::uint32_t caption, ui::MessageIcon icon);

  session::App& app_;
};

}  // namespace korvane::dialogs
