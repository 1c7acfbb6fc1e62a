// The help pages tell the menus and keys as the program has them: every
// entry of the main window's menus, in each language, is named in that
// language's page as its caption reads (spaces around it aside), and the
// keypad keys the pages name are those that have a command.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/temp_dir.h"
#include "resources/menus.h"
#include "resources/texts.h"
#include "shell/keypad.h"
#include "text/unicode.h"

namespace korvane::resources {
namespace {

constexpr int kMainBar = 140;  // the main window's soft-key bar, in French

// The help pages beside the sources of this test.
const std::filesystem::path kHelp = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "help";

std::string Trimmed(std::u16string_view caption) {
  const std::string text = text::U8(caption);
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The captions of every entry and pop-up under `menu`.
void Captions(const ui::MenuItem& menu, std::vector<std::string>& captions) {
  for (const auto& item : menu.items) {
    if (item.separator) continue;
    captions.push_back(Trimmed(item.text));
    Captions(item, captions);
  }
}

TEST(HelpPages, NameEveryEntryOfTheMainWindowsMenusAsItReads) {
  const struct {
    std::int32_t offset;
    const char* page;
  } languages[] = {{FrenchOffset, "fr/Aide Korvane.htm"}, {EnglishOffset, "en/Korvane Help.htm"}};
  for (const auto& language : languages) {
    SCOPED_TRACE(language.page);
    Texts texts;
    texts.LanguageOffset = language.offset;
    const auto bar = LoadSoftKeyBar(kMainBar + language.offset, texts);
    ASSERT_TRUE(bar);
    const std::string page = testing::ReadFile(kHelp / language.page);
    ASSERT_FALSE(page.empty());
    std::vector<std::string> captions;
    for (const auto& popup : bar->menu.items) Captions(popup, captions);
    EXPECT_GT(captions.size(), 20u);
    for (const auto& caption : captions) EXPECT_NE(page.find(caption), std::string::npos) << caption;
  }
}

// The keypad key a help page writes as <kbd>c</kbd>: a digit, * or #.
std::set<char> KeypadKeysNamedIn(const std::string& page) {
  std::set<char> keys;
  for (auto at = page.find("<kbd>"); at != std::string::npos; at = page.find("<kbd>", at + 1)) {
    const std::string key = page.substr(at + 5, page.find("</kbd>", at) - at - 5);
    if (key.size() == 1 && (std::isdigit(static_cast<unsigned char>(key[0])) || key == "*" || key == "#"))
      keys.insert(key[0]);
  }
  return keys;
}

TEST(HelpPages, NameTheKeypadKeysThatHaveACommandAndNoOther) {
  std::set<char> commanded;
  for (const auto& key : shell::KeypadKeys()) {
    if (key.key == ui::vk::Star)
      commanded.insert('*');
    else if (key.key == ui::vk::Pound)
      commanded.insert('#');
    else
      commanded.insert(static_cast<char>('0' + (key.key - ui::vk::Digit0)));
  }
  for (const char* page : {"fr/Aide Korvane.htm", "en/Korvane Help.htm"})
    EXPECT_EQ(KeypadKeysNamedIn(testing::ReadFile(kHelp / page)), commanded) << page;
}

}  // namespace
}  // namespace korvane::resources
