/*
 * Tests a command number against a fixed list and shows one information box, the same for any
 * command passed to it.
 */
#include "shell/later_commands.h"

#include <algorithm>
#include <array>

namespace korvane::shell {
namespace {

constexpr std::array<std::uint32_t, 7> kLater = {
    40057, 40062, 40066, 40072, 40088, 40092, 40093,
};

}  // namespace

bool IsLaterCommand(std::uint32_t command) {
  return std::find(kLater.begin(), kLater.end(), command) != kLater.end();
}

void ShowLaterCommand(ui::Ui& ui, const Texts& texts, std::uint32_t) {
  // Any offset other than the French one gives the English sentence.
  const bool french = texts.LanguageOffset == FrenchOffset;
  ui.MessageBox(french ? u"Cette commande arrive dans une prochaine version." : u"This command comes in a later version.",
                u"Korvane Explorer", ui::MessageIcon::Information, ui::MessageButtons::Ok);
}

}  // namespace korvane::shell
