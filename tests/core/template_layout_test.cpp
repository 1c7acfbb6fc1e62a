// The rules that keep a template's controls whole at any width, on small
// templates that show each one, and the two drawings the layout counts on:
// spinner arrows and word wrap.
#include "ui/template_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "text/unicode.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/static_text.h"
#include "ui/text_grid.h"
#include "ui/word_wrap.h"

namespace korvane::ui {
namespace {

// The controls of a template, made plainly, by id.
class Placed {
 public:
  explicit Placed(const DialogTemplate& t) : template_(t) {
    for (const auto& c : t.controls) {
      std::unique_ptr<Control> control;
      if (c.kind == ControlKind::GroupBox)
        control = std::make_unique<GroupBox>(c.id);
      else if (c.kind == ControlKind::Edit)
        control = std::make_unique<EditBox>(c.id, c.style);
      else
        control = std::make_unique<StaticText>(c.id, c.align);
      control->SetText(c.text);
      control->Show((c.style & style::Hidden) == 0);
      controls_[c.id] = std::move(control);
    }
  }
  int Place(const Rect& client) {
    return PlaceTemplateControls(
        template_, [this](int id) { return controls_.at(id).get(); }, client);
  }
  Rect At(int id) const { return controls_.at(id)->Bounds(); }
  Control& operator[](int id) { return *controls_.at(id); }

 private:
  const DialogTemplate& template_;
  std::map<int, std::unique_ptr<Control>> controls_;
};

// Two boxes whose places overlap around a one-character label, as the
// hours, the colon and the minutes do.
constexpr ControlTemplate kClock[] = {
    {1, ControlKind::Edit, 52, 0, 33, 12, u"00", Align::Right},
    {2, ControlKind::Static, 81, 2, 10, 8, u":", Align::Centre},
    {3, ControlKind::Edit, 88, 0, 30, 12, u"30"},
};
constexpr DialogTemplate kClockTemplate{1, 120, 16, kClock};

TEST(TemplateLayout, ControlsOverlappingInTheTemplateSplitTheCellsTheyWouldShare) {
  for (const int width : {30, 40, 80, 120, 160, 200}) {
    SCOPED_TRACE(width);
    Placed placed(kClockTemplate);
    placed.Place({0, 1, width, 10});
    const Rect hours = placed.At(1), colon = placed.At(2), minutes = placed.At(3);
    EXPECT_EQ(hours.x + hours.width, colon.x);
    EXPECT_EQ(colon.x + colon.width, minutes.x);
    EXPECT_GE(colon.width, 1);
    EXPECT_EQ(hours.y, colon.y);  // rows stay together
  }
}

// A label over a box, and a group box whose contents reach its lower edge.
constexpr ControlTemplate kForm[] = {
    {1, ControlKind::Static, 0, 0, 120, 8, u"Folder with the music titles :"},
    {2, ControlKind::Edit, 0, 8, 120, 8, u"Jazz"},
    {3, ControlKind::GroupBox, 0, 24, 120, 24, u"Result"},
    {4, ControlKind::Static, 2, 32, 116, 8, u"2 added", Align::Centre, style::SingleLine},
    {5, ControlKind::Static, 2, 40, 116, 8, u"a.mp3"},
};
constexpr DialogTemplate kFormTemplate{2, 120, 48, kForm};

TEST(TemplateLayout, AGroupBoxHoldsItsControlsInsideItsFrame) {
  Placed placed(kFormTemplate);
  placed.Place({0, 1, 40, 20});
  const Rect frame = placed.At(3);
  for (const int id : {4, 5}) {
    const Rect r = placed.At(id);
    EXPECT_GT(r.x, frame.x) << id;
    EXPECT_GT(r.y, frame.y) << id;
    EXPECT_LT(r.x + r.width, frame.x + frame.width) << id;
    EXPECT_LT(r.y + r.height, frame.y + frame.height) << id;
  }
}

TEST(TemplateLayout, ALabelTooLongForItsRowWrapsAndPushesWhatLiesBelow) {
  Placed placed(kFormTemplate);
  placed.Place({0, 1, 40, 20});
  EXPECT_EQ(placed.At(1).height, 1);
  EXPECT_EQ(placed.At(2).y, 2);
  placed.Place({0, 1, 20, 20});  // "Folder with the" / "music titles :"
  EXPECT_EQ(placed.At(1).height, 2);
  EXPECT_EQ(placed.At(2).y, 3);
  EXPECT_EQ(placed.At(3).y, placed.At(2).y + 2);  // the empty row between them stays

  placed[4].SetText(u"In progress... 12 : a title much longer than the row");
  placed.Place({0, 1, 20, 20});
  EXPECT_EQ(placed.At(4).height, 1);  // a status line stays on its row
}

TEST(TemplateLayout, TooShortAClientDropsTheEmptyRowsFirst) {
  Placed placed(kFormTemplate);
  EXPECT_EQ(placed.Place({0, 1, 20, 20}), 8);  // with its empty rows
  // Label, box, frame, two lines, frame: the empty rows go.
  EXPECT_EQ(placed.Place({0, 1, 20, 7}), 7);
  EXPECT_EQ(placed.At(3).y, placed.At(2).y + 1);
  EXPECT_EQ(placed.At(4).y, placed.At(3).y + 1);
  EXPECT_EQ(placed.At(3).y + placed.At(3).height, placed.At(5).y + 2);
  // A hidden control takes no row then.
  placed[5].Show(false);
  EXPECT_EQ(placed.Place({0, 1, 20, 6}), 6);
  // Too short even so: the controls below the client are cut.
  placed[5].Show(true);
  EXPECT_EQ(placed.Place({0, 1, 20, 4}), 7);
  EXPECT_EQ(placed.At(5).height, 0);
}

TEST(SpinnerArrows, StandApartFromTheValueTouchItOrGoSoThatTheValueStaysWhole) {
  const struct {
    int width;
    bool unicode;
    const char* row;
  } cases[] = {
      {12, true, "‹ 12_      ›"}, {12, false, "< 12_      >"}, {7, true, "‹ 12_ ›"},
      {6, true, "‹12_ ›"},        {5, true, "‹12_›"},          {4, true, "12_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    TextGrid grid(c.width, 1, c.unicode);
    EditBox count(1, style::Numbers);
    count.SetSpinRange(1, 99);
    count.SetText(u"12");
    count.SetBounds({0, 0, c.width, 1});
    count.Draw(grid, true);
    EXPECT_EQ(grid.Row(0), c.row);
  }
  // A list's entry is its value: the arrows give way to it the same way.
  TextGrid grid(18, 1);
  ListBox modes(2, false);
  modes.SetCurSel(modes.AddString(u"By duration (mm)"));
  modes.SetBounds({0, 0, 18, 1});
  modes.Draw(grid, false);
  EXPECT_EQ(grid.Row(0), "‹By duration (mm)›");
}

TEST(WordWrap, BreaksAtBlanksCutsLongWordsAndNeverHalvesAWideCharacter) {
  const struct {
    std::u16string text;
    int cells;
    std::vector<std::string> lines;
  } cases[] = {
      {u"Quick calculation of duration", 26, {"Quick calculation of", "duration"}},
      {u"  two   blanks  ", 6, {"two", "blanks"}},
      {u"Répertoire", 4, {"Répe", "rtoi", "re"}},
      {u"日本語", 3, {"日", "本", "語"}},
      {u"日本", 1, {"日", "本"}},  // a line each, cut by the row's edge
      {u"", 10, {}},
      {u"any", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::U8(c.text));
    std::vector<std::string> lines;
    for (const auto line : WrapToCells(c.text, c.cells)) lines.push_back(text::U8(line));
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
}  // namespace korvane::ui
