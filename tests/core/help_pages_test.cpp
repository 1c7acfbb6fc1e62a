// The help pages tell the menus as the program shows them: every entry of
// the main window's menus, in each language, is named in that language's
// page as its caption reads (spaces around it aside).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/temp_dir.h"
#include "resources/menus.h"
#include "resources/texts.h"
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

}  // namespace
}  // namespace korvane::resources
