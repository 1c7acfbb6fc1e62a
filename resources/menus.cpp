/*
 * Builds the soft-key bar for a bar number: commands and captions for its buttons and, for the
 * main bar, the whole menu tree behind them. Each bar answers to two numbers, a base and the base
 * plus the English offset. Captions are looked up in the Texts passed in, while the menu's wording
 * is written here in both languages and chosen by the bar number alone. The two choices are
 * independent, so the caller has to keep the number and the texts in the same language.
 */
#include "resources/menus.h"

#include <string_view>

#include "resources/commands.h"
#include "resources/text_ids.h"

namespace korvane::resources {
namespace {

using ui::MenuItem;

constexpr auto Entry = MenuItem::Entry;
constexpr auto Separator = MenuItem::Separator;
constexpr auto Popup = MenuItem::Popup;

// The main window's menu, in French or in English. The texts are
// the program's own, spacing included.
MenuItem MainMenu(bool french) {
  // Picks one of two literals, so the view it returns stays valid. The keys in brackets are mere
  // caption text: Entry receives only a command and a caption, so a change of key binding has to
  // be repeated here in both languages.
  auto t = [french](std::u16string_view fr, std::u16string_view en) { return french ? fr : en; };
  // The menu tree laid out as it shows.
  // clang-format off
  return Popup(u"", {
      Popup(u"Action", {
          Entry(command::kPlaySelection, t(u"Ecouter la sélection  [#]", u"Play selection [#] ")),
          Entry(command::kRandomSelection, t(u"Sélection Aléatoire...[9] ", u"Random Selection...[9]")),
          Entry(command::kMemorizeSelection, t(u"Mémoriser sélection [0]", u"Memorize selection [0]")),
          Separator(),
          Popup(t(u"Avancé...", u"Advanced..."), {
              Entry(command::kFindAlbums, t(u"Rechercher les albums...", u"Find Album titles...")),
              Separator(),
              Entry(command::kRefresh, t(u"Actualiser", u"Refresh")),
              Entry(command::kAutoRun, t(u"Lancement Automatique", u"SD AutoRun")),
          }),
          Separator(),
          Popup(t(u"Album / Sélection...", u"Album / Selection..."), {
              Entry(command::kSortAlbum, t(u"Trier", u"Sort")),
              Entry(command::kRenameAlbum, t(u"Renommer...", u"Rename...")),
              Entry(command::kDeleteAlbum, t(u"Effacer", u"Delete")),
              Separator(),
              Entry(command::kRenameMySelection, t(u"Sauvegarder Ma Sélection", u"Save My Selection")),
          }),
          Popup(t(u"Titre...", u"Title..."), {
              Entry(command::kPlayTitle, t(u"Ecouter [REC]", u"Play [REC]")),
              Separator(),
              Entry(command::kAddTitle, t(u"Ajouter", u"Add")),
              Entry(command::kRemoveTitle, t(u"Enlever", u"Remove")),
          }),
      }),
      Popup(u"Menu", {
          Popup(u"Media Player", {
              Entry(command::kPlayOrStop, t(u"Lecture/Arrêt", u"Play/Stop")),
              Entry(command::kOpenPlayer, t(u"Ouvrir  [1]", u"Open [1]")),
              Entry(command::kClosePlayer, t(u"Fermer [3]", u"Close [3]")),
          }),
          Separator(),
          Popup(t(u"Sélection...", u"Selection..."), {
              Entry(command::kToggleTick, t(u"Sélectionner [* / 2]", u"Select [2]")),
              Separator(),
              Entry(command::kUntickAll, t(u"Annuler", u"Cancel")),
              Separator(),
              Entry(command::kTickAll, t(u"Tout Sélectionner", u"Select All")),
          }),
          Entry(command::kOptions, u"Options..."),
          Separator(),
          Entry(command::kHelp, t(u"Aide...", u"Help...")),
          Entry(command::kAbout, t(u"A Propos...", u"About...")),
          Separator(),
          Entry(command::kQuit, t(u"Quitter  [5]", u"Quit [5]")),
      }),
  });
  // clang-format on
}

// Makes a string of its own, so that the caption does not depend on how long the looked-up text
// lives.
std::u16string Caption(Texts& texts, std::uint32_t id) { return std::u16string(texts.ShortText(id)); }

// A bar of two plain buttons (or one, when `right` is 0).
ui::SoftKeyBar Buttons(Texts& texts, std::uint32_t left, std::uint32_t leftCaption, std::uint32_t right,
                       std::uint32_t rightCaption) {
  ui::SoftKeyBar bar;
  // The -1 marks a button without a pop-up; the main bar puts the index of a pop-up in its place.
  bar.left = {left, Caption(texts, leftCaption), -1};
  // With a right command of 0 the right button keeps its default state and its caption is never
  // looked up.
  if (right != 0) bar.right = {right, Caption(texts, rightCaption), -1};
  return bar;
}

}  // namespace

// For the dialog bars both numbers of a pair give the same result, since the language comes from
// the texts. A number that belongs to no bar gives nothing. A new bar's number and its English
// twin must differ from all the others here, as case labels cannot repeat.
std::optional<ui::SoftKeyBar> LoadSoftKeyBar(int id, Texts& texts) {
  switch (id) {
    case kGenerationBar:  // generation and random selection: Generate, Close
    case kGenerationBar + kEnglishBarOffset:
      return Buttons(texts, command::kConfirm, text_id::kGenerateCaption, command::kCancel, text_id::kCloseCaption);
    case kAlbumNameBar:  // album name: Save, Cancel
    case kAlbumNameBar + kEnglishBarOffset:
      return Buttons(texts, command::kConfirm, text_id::kSaveNameCaption, command::kCancel, text_id::kCancelCaption);
    case kCloseBar:  // about box and the first start's options: Close
    case kCloseBar + kEnglishBarOffset:
      return Buttons(texts, command::kClose, text_id::kCloseCaption, 0, 0);
    case kOptionsBar:  // options: Save, Cancel
    case kOptionsBar + kEnglishBarOffset:
      // Save sends 102 here, the number of the main menu's Quit entry too, so the number alone
      // does not tell the two apart.
      return Buttons(texts, command::kSaveOptions, text_id::kSaveOptionsCaption, command::kCancel,
                     text_id::kCancelCaption);
    case kMainBar:
    case kMainBar + kEnglishBarOffset: {
      // The captions read the same in both languages.
      ui::SoftKeyBar bar;
      // The last values, 0 and 1, are positions among the top-level pop-ups of MainMenu: 0 is
      // Action, 1 is Menu. Reordering those pop-ups means changing these as well.
      bar.left = {command::kActionMenu, Caption(texts, text_id::kActionCaption), 0};
      bar.right = {command::kMainMenu, Caption(texts, text_id::kMenuCaption), 1};
      // The base number gives the French menu; the number with the offset added fails the
      // comparison and gives the English one.
      bar.menu = MainMenu(id == kMainBar);
      return bar;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace korvane::resources
