// Every dialog in each of its states at the widths of the terminals it meets,
// 30, 40, 80 and 160 columns, in both languages, read back from the text
// grid: no two controls share a cell (a group box holds its controls inside
// its frame), and every label, check box, caption, list entry and number box
// shows its text whole, at once or, in a dialog taller than the screen, once
// Down has brought it into view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app_on_card.h"
#include "dialogs/about_box.h"
#include "dialogs/album_name_dialog.h"
#include "dialogs/generation_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/random_selection_dialog.h"
#include "resources/control_ids.h"
#include "shell/startup.h"
#include "ui/list_box.h"

namespace korvane::dialogs {
namespace {

using text::U16;
using text::U8;
using ui::ControlKind;
namespace generation = resources::control::generation;
namespace random_selection = resources::control::random_selection;

struct Size {
  int width, height;
};
// The four widths on a terminal of common height and on the smallest one
// Korvane draws on.
constexpr Size kSizes[] = {{30, 24}, {40, 24}, {80, 24}, {160, 24}, {30, 12}, {40, 12}, {80, 12}, {160, 12}};

// A dialog in one of its states.
struct Case {
  const char* name;
  std::function<std::unique_ptr<ui::Dialog>(ui::Ui&, session::App&)> make;
  std::function<void(ui::Dialog&, session::App&)> state = {};  // none: as it opens
};

// `text` as a label shows it: line breaks and runs of blanks as one blank.
std::u16string Collapsed(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    const bool blank = c == u' ' || c == u'\n' || c == u'\r';
    if (blank && (out.empty() || out.back() == u' ')) continue;
    out.push_back(blank ? u' ' : c);
  }
  while (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

// The dialogs' texts are narrow: a cell is a UTF-16 unit.
std::u16string Cells(const ui::TextGrid& grid, const ui::Rect& r, int row) {
  std::u16string line = U16(grid.Row(row));
  line.resize(static_cast<std::size_t>(grid.Width()), u' ');
  return line.substr(static_cast<std::size_t>(r.x), static_cast<std::size_t>(r.width));
}

// What the rows of `r` show, as one collapsed text.
std::u16string Shown(const ui::TextGrid& grid, const ui::Rect& r) {
  std::u16string rows;
  for (int y = r.y; y < r.y + r.height; ++y) rows += Cells(grid, r, y) + u" ";
  return Collapsed(rows);
}

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool InsideFrame(const ui::Rect& inner, const ui::Rect& frame) {
  return inner.x > frame.x && inner.y > frame.y && inner.x + inner.width < frame.x + frame.width &&
         inner.y + inner.height < frame.y + frame.height;
}

struct Shape {
  const ui::Control* control;
  const ui::ControlTemplate* t;
};

std::vector<Shape> DrawnControls(const ui::Dialog& dialog) {
  std::vector<Shape> shapes;
  for (const auto& t : dialog.Template().controls) {
    const ui::Control* c = dialog.Item(t.id);
    if (c && c->Visible() && t.kind != ControlKind::UpDown) shapes.push_back({c, &t});
  }
  return shapes;
}

// Whether the text of `s` shows whole; an empty answer when it does.
std::string TextFault(const ui::TextGrid& grid, const Shape& s) {
  const ui::Rect& r = s.control->Bounds();
  std::u16string text = Collapsed(s.control->Text());
  std::u16string shown = Shown(grid, r);
  bool whole = true;
  switch (s.t->kind) {
    case ControlKind::Static:
      whole = shown == text;
      break;
    case ControlKind::CheckBox:
      whole = shown.substr(0, 1) == u"[" && Collapsed(shown.substr(std::min<std::size_t>(4, shown.size()))) == text;
      break;
    case ControlKind::GroupBox:
      shown = Cells(grid, r, r.y);
      whole = text.empty() || shown.find(u" " + text + u" ") != std::u16string::npos;
      break;
    case ControlKind::ListBox: {
      const auto& list = static_cast<const ui::ListBox&>(*s.control);
      text = Collapsed(list.ItemText(list.CurSel()));
      whole = shown.find(text) != std::u16string::npos;
      break;
    }
    case ControlKind::Edit:
      // Multi-line boxes hold prose that scrolls; one-line boxes a value.
      whole = (s.t->style & ui::style::Multiline) || shown.find(text) != std::u16string::npos;
      break;
    default:
      break;
  }
  return whole ? "" : " " + std::to_string(s.t->id) + " shows \"" + U8(shown) + "\" of \"" + U8(text) + "\";";
}

// Checks screen after screen of a dialog: what overlaps, and which controls
// showed their text whole on one of them.
class ScreenChecks {
 public:
  void Check(const ui::Dialog& dialog, const ui::TextGrid& grid) {
    const ui::Rect client{0, 1, grid.Width(), grid.Height() - 2};
    const std::vector<Shape> shapes = DrawnControls(dialog);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const Shape& a = shapes[i];
      const ui::Rect& r = a.control->Bounds();
      drawn_.insert(a.t->id);
      if (r.height > client.height) tall_.insert(a.t->id);
      const bool inView = r.width > 0 && r.height > 0 && r.x >= client.x && r.y >= client.y &&
                          r.x + r.width <= client.x + client.width && r.y + r.height <= client.y + client.height;
      if (inView) {
        const std::string fault = TextFault(grid, a);
        if (fault.empty()) whole_.insert(a.t->id);
        faults_ += fault;
      }
      for (std::size_t j = i + 1; j < shapes.size(); ++j) {
        const Shape& b = shapes[j];
        const ui::Rect& q = b.control->Bounds();
        const bool framed = (a.t->kind == ControlKind::GroupBox && InsideFrame(q, r)) ||
                            (b.t->kind == ControlKind::GroupBox && InsideFrame(r, q));
        if (Overlap(r, q) && !framed)
          faults_ += " " + std::to_string(a.t->id) + " overlaps " + std::to_string(b.t->id) + ";";
      }
    }
  }

  // Everything wrong, or nothing.
  std::string Faults() const {
    std::string faults = faults_;
    for (int id : drawn_)
      if (!whole_.count(id) && !tall_.count(id)) faults += " " + std::to_string(id) + " never shows whole;";
    return faults;
  }

 private:
  std::set<int> drawn_, whole_, tall_;  // tall: more rows than the client has
  std::string faults_;
};

class DialogWidthsTest : public ::testing::Test, public testing::AppOnCard {
 protected:
  DialogWidthsTest() {
    Album("a.asx", "Blue", false, {{"Intro", 205}});
    Album("b.asx", "Mix", true, {{"Alone", 5400}});
    Load();
    std::filesystem::create_directories(card / "Jazz");
    testing::WriteFile(card / "Jazz" / "a.mp3", "not really music");
  }

  // Runs `c` at every size in both languages, checks its first screen and
  // those that Down brings.
  void CheckAtEveryWidth(const Case& c) {
    for (const Size size : kSizes) {
      for (const std::int32_t language : {resources::FrenchOffset, resources::EnglishOffset}) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                     (language == resources::FrenchOffset ? " in French" : " in English"));
        SetLanguage(language);
        ui::Ui& ui = NewScreen();
        screen->renderer.Grid().Resize(size.width, size.height);
        const std::unique_ptr<ui::Dialog> dialog = c.make(ui, *app);
        ScreenChecks checks;
        Events().Then([&] {
          if (c.state) c.state(*dialog, *app);
          ui.Repaint();
          checks.Check(*dialog, screen->renderer.Grid());
        });
        // Down moves the focus over every control, or scrolls over every row.
        const auto downs = dialog->Template().controls.size() + ui::UnitsToRows(dialog->Template().height);
        for (std::size_t i = 0; i < downs; ++i)
          Events().Press(ui::vk::Down).Then([&] { checks.Check(*dialog, screen->renderer.Grid()); });
        bool ran = false;
        Events().Then([&] {
          ran = true;
          dialog->SendCommand(ui::IdCancel);
        });
        ui.RunModal(*dialog);
        EXPECT_TRUE(ran);
        EXPECT_EQ(checks.Faults(), "") << Screen();
      }
    }
  }
};

template <class D>
std::unique_ptr<ui::Dialog> Make(ui::Ui& ui, session::App& app) {
  return std::make_unique<D>(ui, app);
}

TEST_F(DialogWidthsTest, GenerationDialogBeforeAndAfterAGeneration) {
  CheckAtEveryWidth({"generation", Make<GenerationDialog>});
  // The result as a generation leaves it: the count over the list of files.
  CheckAtEveryWidth({"generation with its result", Make<GenerationDialog>, [](ui::Dialog& d, session::App& shown) {
                       auto& added = *d.ItemAs<ui::ListBox>(generation::kAdded);
                       added.SetCurSel(added.AddString(u"a.mp3"));
                       added.Show(true);
                       d.Item(generation::kAddedSpinner)->Show(true);
                       d.Item(generation::kStatus)->SetText(shown.texts.Text(40046));
                     }});
}

TEST_F(DialogWidthsTest, RandomSelectionDialogByCountAndByDuration) {
  CheckAtEveryWidth({"random selection by count", Make<RandomSelectionDialog>});
  const struct {
    const char* name;
    int mode;
  } durations[] = {{"random selection by duration", 1}, {"random selection, closest to the duration", 2}};
  for (const auto& duration : durations) {
    CheckAtEveryWidth({duration.name, Make<RandomSelectionDialog>, [&](ui::Dialog& d, session::App&) {
                         d.ItemAs<ui::ListBox>(random_selection::kMode)->SetCurSel(duration.mode);
                         d.OnSelectionChange(random_selection::kMode);
                       }});
  }
}

// Wider than 40 columns, the hours and minutes boxes overlap the colon in
// the template: each keeps its side, so what is typed stays in sight.
TEST_F(DialogWidthsTest, DurationShowsHoursColonAndMinutesApartAtEightyAndMoreColumns) {
  const struct {
    int width;
    std::string row;
  } cases[] = {
      {80, std::string(35, ' ') + "‹              00  › :  ‹ 30              ›"},
      {160, std::string(70, ' ') + "‹" + std::string(34, ' ') + "00  ›    :    ‹ 30" + std::string(33, ' ') + "›"},
  };
  for (const auto& c : cases) {
    RandomSelectionDialog dialog{NewScreen(), *app};
    screen->renderer.Grid().Resize(c.width, 24);
    Events().Press(ui::vk::Right).Then([&] {
      EXPECT_EQ(Row(4), c.row) << Screen();
      dialog.SendCommand(ui::IdCancel);
    });
    screen->ui.RunModal(dialog);
  }
}

TEST_F(DialogWidthsTest, AlbumNameDialog) {
  CheckAtEveryWidth({"album name", [](ui::Ui& ui, session::App& on) -> std::unique_ptr<ui::Dialog> {
                       return std::make_unique<AlbumNameDialog>(ui, on, 0);
                     }});
}

TEST_F(DialogWidthsTest, OptionsDialogAtFirstStartAndLater) {
  CheckAtEveryWidth({"options", Make<OptionsDialog>});
  app->settings.FirstRun = true;
  CheckAtEveryWidth({"options at first start", Make<OptionsDialog>});
}

TEST_F(DialogWidthsTest, AboutBox) { CheckAtEveryWidth({"about box", Make<AboutBox>}); }

}  // namespace
}  // namespace korvane::dialogs
