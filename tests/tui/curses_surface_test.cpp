#include "tui/curses_surface.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "tests/tui/saved_signals.h"
#include "text/unicode.h"

namespace korvane::tui {
namespace {

// A curses screen of a given terminal type that writes nowhere, read back
// cell by cell: what the terminal would be sent is what the window holds.
class CursesScreen {
 public:
  explicit CursesScreen(const char* type) : out_(std::fopen("/dev/null", "w")), in_(std::fopen("/dev/null", "r")) {
    if (out_ && in_) screen_ = ::newterm(type, out_, in_);
  }
  ~CursesScreen() {
    if (screen_) {
      ::endwin();
      ::delscreen(screen_);
    }
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  bool Ready() const { return screen_ != nullptr; }

  // The character and attributes curses holds at (x, y); a wide character
  // is reported in both its cells.
  wchar_t CharAt(int x, int y) const { return Read(x, y).first; }
  attr_t AttributesAt(int x, int y) const { return Read(x, y).second; }

 private:
  std::pair<wchar_t, attr_t> Read(int x, int y) const {
    cchar_t cell{};
    wchar_t chars[CCHARW_MAX + 1] = {};
    attr_t attributes = A_NORMAL;
    short pair = 0;
    ::mvwin_wch(stdscr, y, x, &cell);
    ::getcchar(&cell, chars, &attributes, &pair, nullptr);
    return {chars[0], attributes};
  }

  SavedSignals signals_;  // first: given back after curses has ended
  FILE* out_;
  FILE* in_;
  SCREEN* screen_ = nullptr;
};

class CursesSurfaceTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    saved_ = previous ? previous : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    screen_.emplace("xterm");
    if (!screen_->Ready()) GTEST_SKIP() << "no xterm terminfo entry";
    surface_.emplace(stdscr, Palette{}, true);
    surface_->SetSize(12, 3);
  }
  void TearDown() override {
    surface_.reset();
    screen_.reset();
    std::setlocale(LC_CTYPE, saved_.c_str());
  }

  // Row `y` as curses holds it, a wide character once.
  std::wstring Row(int y) const {
    std::wstring row;
    for (int x = 0; x < 12; ++x) {
      const wchar_t ch = screen_->CharAt(x, y);
      if (x > 0 && ch == screen_->CharAt(x - 1, y) && ::wcwidth(ch) == 2 && row.back() == ch) continue;
      row += ch;
    }
    return row;
  }

  void Put(int x, int y, std::string_view text, const ui::Style& style = {}) {
    surface_->Put(x, y, text::U16(text), style);
  }

  std::optional<CursesScreen> screen_;
  std::optional<CursesSurface> surface_;

 private:
  std::string saved_;
};

// Curses keeps the other half of a wide character that is written over by
// half: the terminal then draws the whole character and the rest of the row
// moves by a cell (a menu's frame over a CJK name loses its right edge).
TEST_F(CursesSurfaceTest, WritingOverHalfAWideCharacterBlanksTheOtherHalf) {
  Put(0, 0, "漢字ab");
  Put(1, 0, "|");  // over the right half of 漢
  EXPECT_EQ(Row(0), L" |字ab      ");
  Put(3, 0, "|");  // over the right half of 字
  EXPECT_EQ(Row(0), L" | |ab      ");

  Put(0, 1, "漢字");
  Put(2, 1, "x");  // over the left half of 字
  EXPECT_EQ(Row(1), L"漢x         ");

  Put(4, 2, "漢字");
  surface_->Fill({5, 2, 1, 1}, {});  // a box's inside from the right half of 漢
  EXPECT_EQ(Row(2), L"      字    ");
  surface_->Fill({2, 2, 5, 1}, {});  // and one that ends on the left half of 字
  EXPECT_EQ(Row(2), L"            ");
}

TEST_F(CursesSurfaceTest, TheBlankedHalfKeepsItsLook) {
  ui::Style chosen;
  chosen.reverse = true;
  Put(0, 0, "漢", chosen);
  Put(1, 0, "|");
  EXPECT_EQ(screen_->CharAt(0, 0), L' ');
  EXPECT_TRUE(screen_->AttributesAt(0, 0) & A_REVERSE);
  EXPECT_FALSE(screen_->AttributesAt(1, 0) & A_REVERSE);
}

TEST(CursesSurfaceDim, TerminalsWithoutDimAreKnown) {
  struct Case {
    const char* type;
    bool dim;
  };
  for (const Case& c : {Case{"vt100", false}, Case{"vt220", false}, Case{"xterm-mono", false}, Case{"xterm", true},
                        Case{"screen", true}, Case{"linux", true}}) {
    CursesScreen screen(c.type);
    if (!screen.Ready()) continue;  // a terminfo entry this system lacks
    const CursesSurface surface(stdscr, Palette{}, false);
    EXPECT_EQ(surface.ShowsDim(), c.dim) << c.type;
  }
}

}  // namespace
}  // namespace korvane::tui
