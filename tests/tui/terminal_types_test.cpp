// The keys as they come through curses under each common terminal type: the
// entries on this machine decode the same bytes into different codes (and
// VT100's names keypad 7 F9), and each keypad key must still be its digit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tui/saved_signals.h"
#include "tui/curses_input.h"
#include "tui/key_map.h"

namespace korvane::tui {
namespace {

namespace vk = ui::vk;

struct Key {
  ui::VirtualKey key;
  char32_t text = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

// Curses set up for a terminal type, reading what the test writes as that
// terminal would.
class CursesOnPipe {
 public:
  explicit CursesOnPipe(const char* type) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    writeFd_ = fds[1];
    input_ = ::fdopen(fds[0], "r");
    output_ = std::fopen("/dev/null", "w");
    if (!input_ || !output_) return;
    screen_ = ::newterm(type, output_, input_);
    if (!screen_) return;
    ::keypad(stdscr, TRUE);
    ::nodelay(stdscr, TRUE);
  }
  ~CursesOnPipe() {
    if (screen_) {
      ::endwin();
      ::delscreen(screen_);
    }
    if (input_) std::fclose(input_);
    if (output_) std::fclose(output_);
    if (writeFd_ >= 0) ::close(writeFd_);
  }
  CursesOnPipe(const CursesOnPipe&) = delete;
  CursesOnPipe& operator=(const CursesOnPipe&) = delete;

  bool Ready() const { return screen_ != nullptr; }

  // The keys that `bytes`, sent at once, give.
  std::vector<Key> Keys(std::string_view bytes) {
    if (::write(writeFd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return {};
    KeyDecoder decoder;
    while (const std::optional<TerminalInput> input = ReadTerminalInput(stdscr)) decoder.Feed(*input);
    decoder.Settle();
    std::vector<Key> keys;
    while (decoder.HasKey()) {
      const ui::KeyEvent key = decoder.TakeKey();
      keys.push_back({key.key, key.text});
    }
    return keys;
  }

 private:
  SavedSignals signals_;  // first: given back after curses has ended
  int writeFd_ = -1;
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
  SCREEN* screen_ = nullptr;
};

// The types of Debian's ncurses-base that users run Korvane in.
constexpr auto kTypes =
    std::to_array<const char*>({"xterm", "xterm-256color", "xterm-mono", "vt100", "vt220", "screen", "screen-256color",
                                "tmux-256color", "linux", "rxvt", "rxvt-unicode"});

struct Case {
  const char* what;
  std::string_view bytes;
  std::vector<Key> keys;
};

void ExpectOnEveryType(const std::vector<Case>& cases) {
  for (const char* type : kTypes) {
    CursesOnPipe terminal(type);
    ASSERT_TRUE(terminal.Ready()) << "no terminfo entry for " << type;
    for (const Case& c : cases) EXPECT_EQ(terminal.Keys(c.bytes), c.keys) << type << ": " << c.what;
  }
}

TEST(TerminalTypes, EveryKeypadKeyInApplicationModeIsItsDigit) {
  ExpectOnEveryType({
      {"keypad 0", "\x1bOp", {{vk::Digit0, U'0'}}},
      {"keypad 1", "\x1bOq", {{ui::DigitKey(1), U'1'}}},
      {"keypad 2", "\x1bOr", {{ui::DigitKey(2), U'2'}}},
      {"keypad 3", "\x1bOs", {{ui::DigitKey(3), U'3'}}},
      {"keypad 4", "\x1bOt", {{ui::DigitKey(4), U'4'}}},
      {"keypad 5", "\x1bOu", {{ui::DigitKey(5), U'5'}}},
      {"keypad 6", "\x1bOv", {{ui::DigitKey(6), U'6'}}},
      {"keypad 7", "\x1bOw", {{ui::DigitKey(7), U'7'}}},
      {"keypad 8", "\x1bOx", {{ui::DigitKey(8), U'8'}}},
      {"keypad 9", "\x1bOy", {{ui::DigitKey(9), U'9'}}},
      {"keypad *", "\x1bOj", {{vk::Star, U'*'}}},
      {"keypad Enter", "\x1bOM", {{vk::Action}}},
      {"keypad +", "\x1bOk", {{vk::None, U'+'}}},
      {"keypad ,", "\x1bOl", {{vk::None, U','}}},
      {"keypad -", "\x1bOm", {{vk::None, U'-'}}},
      {"keypad .", "\x1bOn", {{vk::None, U'.'}}},
      {"keypad /", "\x1bOo", {{vk::None, U'/'}}},
      {"keypad 5, Num Lock off", "\x1bOE", {{ui::DigitKey(5), U'5'}}},
      {"the whole keypad at once",
       "\x1bOp\x1bOw\x1bOj\x1bOr\x1bOl",
       {{vk::Digit0, U'0'}, {ui::DigitKey(7), U'7'}, {vk::Star, U'*'}, {ui::DigitKey(2), U'2'}, {vk::None, U','}}},
      // in numeric mode the keypad sends the digits themselves
      {"keypad 2, numeric mode", "2", {{ui::DigitKey(2), U'2'}}},
  });
}

TEST(TerminalTypes, MouseReportsAreSwallowedWhateverTheEntryKnowsOfThem) {
  ExpectOnEveryType({
      {"X10 click at column 21", "\x1b[M 5%7", {{ui::DigitKey(7), U'7'}}},
      {"X10 release", "\x1b[M#5%\r", {{vk::Action}}},
      {"SGR click and release", "\x1b[<0;21;5M\x1b[<0;21;5m7", {{ui::DigitKey(7), U'7'}}},
  });
}

TEST(TerminalTypes, CursorAndFunctionKeysKeepTheirMeaning) {
  ExpectOnEveryType({
      {"Up, normal mode", "\x1b[A", {{vk::Up}}},
      {"Up, application mode", "\x1bOA", {{vk::Up}}},
      {"F1", "\x1bOP", {{vk::SoftLeft}}},
      {"F8", "\x1b[19~", {{vk::Star}}},
      {"F9", "\x1b[20~", {{vk::Pound}}},
      {"F10", "\x1b[21~", {{vk::Record}}},
  });
}

}  // namespace
}  // namespace korvane::tui
