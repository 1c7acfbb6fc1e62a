// The random selection's number of titles steps up to the title table's
// capacity, whatever the settings made it, and no further.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue_tree.h"
#include "core/app_on_card.h"
#include "dialogs/random_selection_dialog.h"
#include "resources/control_ids.h"
#include "ui/tree_view.h"

namespace korvane::dialogs {
namespace {

namespace id = resources::control::random_selection;

class CountRangeTest : public ::testing::Test, public testing::AppOnCard {};

TEST_F(CountRangeTest, TheNumberOfTitlesStepsUpToTheTitleTableCapacity) {
  // The box opens at 12, as three presses reach 15. Thirty would make 42 but stop at a capacity of
  // 20; the 500 and 600 rows press past their capacity too.
  const struct {
    int capacity, presses;
    std::string shown;
  } cases[] = {{20, 30, "20"}, {500, 600, "500"}, {600, 600, "600"}, {65535, 3, "15"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    *app->catalogue = catalogue::Catalogue({catalogue::MaxAlbums, c.capacity});
    // Loaded after the catalogue is replaced, so the title goes into the one with this capacity.
    Album("a.asx", "Blue", false, {{"Intro", 205}});
    Load();
    ui::TreeView view{resources::control::main_window::kTree};
    catalogue::CatalogueTree tree{*app->catalogue, view};
    RandomSelectionDialog dialog{NewScreen(), *app, &tree};
    Focus(id::kCount);
    // The keys are queued before RunModal, which plays them to the open dialog; the check follows
    // the last press, and its cancel command ends the run.
    for (int i = 0; i < c.presses; ++i) Events().Press(ui::vk::Right);
    bool checked = false;
    Events().Then([&] {
      EXPECT_EQ(text::U8(dialog.Item(id::kCount)->Text()), c.shown);
      checked = true;
      dialog.SendCommand(ui::IdCancel);
    });
    screen->ui.RunModal(dialog);
    // Shows that the queued check ran at all.
    EXPECT_TRUE(checked);
  }
}

}  // namespace
}  // namespace korvane::dialogs
