// The help pages and the manual tell the menus, keys and settings as the
// program has them: every entry of the main window's menus, in each
// language, is named in that language's page as its caption reads (spaces
// around it aside), the keypad keys the pages and the manual name are those
// that have a command, and the settings values the manual names are read.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/temp_dir.h"
#include "resources/menus.h"
#include "resources/texts.h"
#include "settings/settings.h"
#include "shell/keypad.h"
#include "text/unicode.h"

namespace korvane::resources {
namespace {

constexpr int kMainBar = 140;  // the main window's soft-key bar, in French

// The help pages and the manual, beside the sources of this test.
const std::filesystem::path kSources = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
const std::filesystem::path kHelp = kSources / "help";

// The lines of the manual's section `name`.
std::vector<std::string> ManualSection(const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(testing::ReadFile(kSources / "share/korvane.1"));
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH "))
      inside = line == ".SH " + name;
    else if (inside)
      lines.push_back(line);
  }
  return lines;
}

// The words of a manual line set in bold (.B or .BR), quotes dropped.
std::vector<std::string> BoldWords(const std::string& line) {
  std::vector<std::string> words;
  if (!line.starts_with(".B ") && !line.starts_with(".BR ")) return words;
  std::istringstream in(line.substr(line.find(' ') + 1));
  for (std::string word; in >> word;) {
    std::erase(word, '"');
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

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

// A digit, * or #.
bool IsKeypadKey(const std::string& key) {
  return key.size() == 1 && (std::isdigit(static_cast<unsigned char>(key[0])) || key == "*" || key == "#");
}

// The keypad key a help page writes as <kbd>c</kbd>: a digit, * or #.
std::set<char> KeypadKeysNamedIn(const std::string& page) {
  std::set<char> keys;
  for (auto at = page.find("<kbd>"); at != std::string::npos; at = page.find("<kbd>", at + 1)) {
    const std::string key = page.substr(at + 5, page.find("</kbd>", at) - at - 5);
    if (IsKeypadKey(key)) keys.insert(key[0]);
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
  // The manual's keys are the bold words that head its KEYS entries.
  std::set<char> manual;
  const auto keys = ManualSection("KEYS");
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (keys[i - 1].starts_with(".TP"))
      for (const auto& word : BoldWords(keys[i]))
        if (IsKeypadKey(word)) manual.insert(word[0]);
  EXPECT_EQ(manual, commanded);
}

TEST(HelpPages, TheManualNamesOnlySettingsValuesThatAreRead) {
  std::set<std::string> read;
  for (const auto& field : settings::kSettingFields)
    if (!field.value.empty()) read.insert(text::U8(field.value));
  // The values the manual tells of are the bold four-letter names of its
  // FILES section, as the values are named in the settings file.
  std::set<std::string> named;
  for (const auto& line : ManualSection("FILES"))
    for (const auto& word : BoldWords(line))
      if (word.size() == 4 && std::isupper(static_cast<unsigned char>(word[0]))) named.insert(word);
  EXPECT_FALSE(named.empty());
  for (const auto& name : named) EXPECT_TRUE(read.contains(name)) << name;
}

}  // namespace
}  // namespace korvane::resources
