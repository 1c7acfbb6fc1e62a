#include "resources/menus.h"

#include <string_view>

namespace korvane::resources {
namespace {

using ui::MenuItem;

constexpr auto Entry = MenuItem::Entry;
constexpr auto Separator = MenuItem::Separator;
constexpr auto Popup = MenuItem::Popup;

// The main window's menu, 140 in French and 640 in English. The texts are
// the program's own, spacing included.
MenuItem MainMenu(bool french) {
  auto t = [french](std::u16string_view fr, std::u16string_view en) { return french ? fr : en; };
  return Popup(u"", {
      Popup(u"Action", {
          Entry(40057, t(u"Ecouter la sélection  [#]", u"Play selection [#] ")),
          Entry(40071, t(u"Sélection Aléatoire...[9] ", u"Random Selection...[9]")),
          Entry(40038, t(u"Mémoriser sélection [0]", u"Memorize selection [0]")),
          Separator(),
          Popup(t(u"Avancé...", u"Advanced..."), {
              Entry(40039, t(u"Rechercher les albums...", u"Find Album titles...")),
              Separator(),
              Entry(1009, t(u"Actualiser", u"Refresh")),
              Entry(40093, t(u"Lancement Automatique", u"SD AutoRun")),
          }),
          Separator(),
          Popup(t(u"Album / Sélection...", u"Album / Selection..."), {
              Entry(40073, t(u"Trier", u"Sort")),
              Entry(40063, t(u"Renommer...", u"Rename...")),
              Entry(40058, t(u"Effacer", u"Delete")),
              Separator(),
              Entry(40085, t(u"Sauvegarder Ma Sélection", u"Save My Selection")),
          }),
          Popup(t(u"Titre...", u"Title..."), {
              Entry(40072, t(u"Ecouter [REC]", u"Play [REC]")),
              Separator(),
              Entry(40075, t(u"Ajouter", u"Add")),
              Entry(40076, t(u"Enlever", u"Remove")),
          }),
      }),
      Popup(u"Menu", {
          Popup(u"Media Player", {
              Entry(40092, t(u"Lecture/Arrêt", u"Play/Stop")),
              Entry(40062, t(u"Ouvrir  [1]", u"Open [1]")),
              Entry(40066, t(u"Fermer [3]", u"Close [3]")),
          }),
          Separator(),
          Popup(t(u"Sélection...", u"Selection..."), {
              Entry(40078, t(u"Sélectionner [* / 2]", u"Select [2]")),
              Separator(),
              Entry(40042, t(u"Annuler", u"Cancel")),
              Separator(),
              Entry(40041, t(u"Tout Sélectionner", u"Select All")),
          }),
          Entry(40077, u"Options..."),
          Separator(),
          Entry(40088, t(u"Aide...", u"Help...")),
          Entry(40086, t(u"A Propos...", u"About...")),
          Separator(),
          Entry(102, t(u"Quitter  [5]", u"Quit [5]")),
      }),
  });
}

std::u16string Caption(Texts& texts, std::uint32_t id) { return std::u16string(texts.ShortText(id)); }

// A bar of two plain buttons (or one, when `right` is 0).
ui::SoftKeyBar Buttons(Texts& texts, std::uint32_t left, std::uint32_t leftCaption, std::uint32_t right,
                       std::uint32_t rightCaption) {
  ui::SoftKeyBar bar;
  bar.left = {left, Caption(texts, leftCaption), -1};
  if (right != 0) bar.right = {right, Caption(texts, rightCaption), -1};
  return bar;
}

}  // namespace

std::optional<ui::SoftKeyBar> LoadSoftKeyBar(int id, Texts& texts) {
  switch (id) {
    case 142:  // generation and random selection: Generate, Close
    case 642:
      return Buttons(texts, 40054, 108, 50002, 104);
    case 143:  // album name: Save, Cancel
    case 643:
      return Buttons(texts, 40054, 109, 50002, 105);
    case 175:  // about box and the first start's options: Close
    case 675:
      return Buttons(texts, 1, 104, 0, 0);
    case 176:  // options: Save, Cancel
    case 676:
      return Buttons(texts, 102, 110, 50002, 105);
    case 140:
    case 640: {
      // The captions read the same in both languages.
      ui::SoftKeyBar bar;
      bar.left = {40064, Caption(texts, 106), 0};
      bar.right = {40065, Caption(texts, 107), 1};
      bar.menu = MainMenu(id == 140);
      return bar;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace korvane::resources
