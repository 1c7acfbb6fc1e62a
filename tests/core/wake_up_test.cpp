// The toolkit's one timer: a dialog asks to be woken after a delay, and the
// front end's wake-up reaches that dialog alone, once, while it runs.
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "ui/dialog.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/tree_view.h"
#include "ui/ui.h"

namespace korvane::ui {
namespace {

using namespace std::chrono_literals;

constexpr std::array<ControlTemplate, 1> kControls = {{{10, ControlKind::TreeView, 0, 0, 120, 64}}};
constexpr DialogTemplate kTemplate{1, 120, 72, kControls};

// Asks for a wake-up on each key press its tree is told of, counts the
// wake-ups, and keeps those keys from the tree when told to.
class Sleeper : public Dialog {
 public:
  explicit Sleeper(Ui& ui) : Dialog(ui, kTemplate) {}
  bool OnKeyNotify(int, const KeyEvent&) override {
    WakeAfter(250ms);
    return takeKeys;
  }
  void OnWakeUp() override { ++wakeUps; }
  int wakeUps = 0;
  bool takeKeys = false;
};

class WakeUpTest : public ::testing::Test {
 protected:
  ScriptedEvents events;
  TextGridRenderer renderer{30, 12};
  Ui ui{events, renderer};
};

TEST_F(WakeUpTest, ADialogIsWokenOnceForEachRequest) {
  Sleeper dialog(ui);
  events.WakeUp().Then([&] { EXPECT_EQ(dialog.wakeUps, 0) << "nothing asked"; });
  events.Press(vk::Down).Then([&] { EXPECT_EQ(events.WakeAsked(), 250ms); });
  events.WakeUp().WakeUp().Then([&] { EXPECT_EQ(dialog.wakeUps, 1); });
  events.Press(vk::Up).WakeUp().Then([&] { EXPECT_EQ(dialog.wakeUps, 2); });
  ui.RunModal(dialog);
}

TEST_F(WakeUpTest, ADialogGoneBeforeItsWakeUpIsNotWoken) {
  Sleeper gone(ui);
  events.Press(vk::Down).Then([&] { gone.EndDialog(0); });
  ui.RunModal(gone);
  Sleeper next(ui);
  events.WakeUp();
  ui.RunModal(next);
  EXPECT_EQ(gone.wakeUps, 0);
  EXPECT_EQ(next.wakeUps, 0);
}

// The tree's owner keeps the keys it answers from the tree.
TEST_F(WakeUpTest, AKeyTheOwnerTakesDoesNotMoveTheTree) {
  Sleeper dialog(ui);
  auto& tree = *static_cast<TreeView*>(dialog.Item(10));
  const ItemHandle first = tree.InsertItem(kNoItem, u"first", 0, 0);
  tree.InsertItem(kNoItem, u"second", 0, 0);
  tree.SelectItem(first);
  events.Then([&] { dialog.takeKeys = true; }).Press(vk::Down).Then([&] {
    EXPECT_EQ(tree.GetNextItem(kNoItem, TreeRelation::Caret), first);
  });
  events.Then([&] { dialog.takeKeys = false; }).Press(vk::Down).Then([&] {
    EXPECT_NE(tree.GetNextItem(kNoItem, TreeRelation::Caret), first);
  });
  ui.RunModal(dialog);
}

}  // namespace
}  // namespace korvane::ui
