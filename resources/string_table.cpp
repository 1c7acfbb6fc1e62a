// Korvane's string table as data: French texts at N, English at N + 500,
// sorted by number. What the table is and why it is kept so: string_table.h.
#include "resources/string_table.h"

#include <algorithm>
#include <cstddef>

#include "text/fixed_text.h"

namespace korvane::resources {
namespace {

// Keeps the program's bilingual texts in one constant array and copies a text by number into a
// caller's buffer. The array stays private to this code: StringTable lends a read-only view of it,
// and both LoadString forms go through Find, a binary search, before they cut the text to fit and
// terminate it. Nothing here picks a language; Texts::Load adds the 500 for English before it
// calls. So a new text needs an entry in both halves, placed by number, or the build stops at the
// order check below. Placeholders such as %u and %s come in the same order in both languages.
constexpr StringEntry Strings[] = {
    // Soft-key captions, French.
    {104, u"Fermer"},
    {105, u"Annuler"},
    {106, u"Action"},
    {107, u"Menu"},
    {108, u"Générer"},
    {109, u"Enregistrer"},
    {110, u"Enregister"},
    // Soft-key captions, English.
    {604, u"Close"},
    {605, u"Cancel"},
    {606, u"Action"},
    {607, u"Menu"},
    {608, u"Generate"},
    {609, u"Save"},
    {610, u"Save"},

    // Albums, titles, dialogs and main-window messages, French.
    {40035, u"Ma Sélection"},
    {40037, u"Artiste Inconnu"},
    {40038, u"Piste n°%02u"},
    {40039, u"CD 1 Titre"},
    {40040, u"Génération de l'album"},
    {40041, u"En cours..."},
    {40042, u"Un fichier portant le même nom existe déjà!\n\nVoulez vous l'écraser ?"},
    {40043, u"Action annulée !"},
    {40044,
     u"Attention, le calcul de la durée en mode précis peut demander plusieurs dizaines de minutes\n\n"
     u"Lancer le calcul en mode précis ?"},
    {40045, u"Attention"},
    {40046, u"%u titre(s) ajoutés :"},
    {40047, u"Pas de fichier trouvé !"},
    {40048, u"Sélection Aléatoire"},
    {40049, u"Nombre de titres"},
    {40050, u"Durée approximative (hh:mm)"},
    {40051, u"MaSelection"},
    {40052, u"Renommer l'album"},
    {40053, u"Un album portant le même nom existe déjà!\n\nVoulez vous l'écraser ?"},
    {40054, u"Veuillez sélectionner un album"},
    {40055, u"Action impossible"},
    {40056, u"Suppression de l'album ?"},
    {40057, u"Aucune sélection"},
    {40058, u"Lecture Impossible"},
    {40059, u"Sélection intouvable"},
    {40060, u"Veuillez sélectionner au moins un titre"},
    {40061, u"Enregistrement Impossible"},
    {40062, u"Nouveau fichier :"},
    {40063, u"Nouveau titre :"},
    {40064, u"Répertoire contenant les titres :"},
    {40065, u"Titre de l'album à générer :"},
    {40066, u"Calcul rapide de la durée"},
    {40067, u"Résultat"},
    {40068, u"Tous les albums"},
    {40069, u"Titres cochés"},
    {40070, u"Durée au plus juste"},
    // The same, English.
    {40535, u"My Selection"},
    {40537, u"Unkown Artist"},
    {40538, u"Track n°%02u"},
    {40539, u"CD 1 Tiltle"},
    {40540, u"Album Generation"},
    {40541, u"In progress..."},
    {40542, u"A file with the same name exist !\n\nDo you want to overwrite it ?"},
    {40543, u"Action canceled !"},
    // One line end and a backslash before "Launch": the text has always read so.
    {40544,
     u"Be careful, the duration calculation in precise mode  can request several ten minutes\n"
     u"\\Launch calculation in precise mode ?"},
    {40545, u"Be careful"},
    {40546, u"%u title(s) added :"},
    {40547, u"No file found !"},
    {40548, u"Random Selection"},
    {40549, u"Number of titles"},
    {40550, u"Approximate duration (hh:mm)"},
    {40551, u"MySelection"},
    {40552, u"Album Rename"},
    {40553, u"A album with the same name exist !\n\nDo you want to overwrite it ?"},
    {40554, u"Select a album"},
    {40555, u"Impossible action"},
    {40556, u"Remove the album ?"},
    {40557, u"No selection"},
    {40558, u"Impossible Play"},
    {40559, u"Selection not found"},
    {40560, u"Select at least one title"},
    {40561, u"Impossible Recording"},
    {40562, u"New file :"},
    {40563, u"New title:"},
    {40564, u"Folder with music titles"},
    {40565, u"Album title to generate :"},
    {40566, u"Quick calculation of duration"},
    {40567, u"Result"},
    {40568, u"All Albums"},
    {40569, u"Ticked titles"},
    {40570, u"Closest to the duration"},

    // About box, French.
    {50025, u"A Propos"},
    {50029,
     u"  Logiciel de gestion d'albums\r\n"
     u"  CD sur SD Card incluant :\r\n"
     u"- la détection automatiques de MP3.\r\n"
     u"- la sélection des titres à ecouter.\r\n"
     u"- la création aléatoire de sélections\r\n"
     u"- la sauvegarde de vos sélections\r\n"
     u"- le calcul de durée des titres..."},
    {50030, u"Version 1.0 Fr"},
    {50031, u"Korvane Explorer pour terminal Linux."},
    // About box, English.
    {50525, u"About"},
    {50529,
     u"Manages CD albums on SD Card\r\n"
     u"including :\r\n"
     u"- automatic detection of MP3/WMA\r\n"
     u"- easy creation of playlists.\r\n"
     u"- random creation of playlists\r\n"
     u"- Duration of the titles.\r\n"
     u"- Integration with Media Player..."},
    {50530, u"Version 1.0 En"},
    {50531, u"Korvane Explorer for the Linux terminal."},

    // Errors, questions, help and options, French.
    {60003, u"Erreur"},
    {60004, u"Veuillez saisir un nom d'album"},
    {60006,
     u"Voulez vous supprimez aussi les fichiers (MP3/WMA) associés à cet album.\n"
     u"Attention les fichiers seront supprimés définitivement."},
    {60007,
     u"Pour activer le lancement automatique de Korvane lors de l'insertion de cette SD Card choisissez Oui.\n"
     u"Pour le désactiver choisissez Non"},
    {60008, u"SD Card introuvable ou Espace insuffisant sur la SD Card"},
    {60009, u"Séléctionner votre langue :"},
    {60010, u"Lancement automatique 'Ma Selection'"},
    {60011, u"Options"},
    {60012, u"Français / French"},
    {60013, u"Anglais / English"},
    {60014, u"Sélection dans Ordre Aléatiore [7]"},
    {60015, u"Vous devez relancer Korvane pour que la nouvelle langue soit prise en compte."},
    {60016, u"Aide Korvane"},
    {60017, u"Arrêter les applications non système avant le lancement de Windows Media Player"},
    {60018, u"Arrêter les applications non système avant le lancement de Windows Media Player ?"},
    {60019, u"Choisissez votre skin WMP :"},
    // Linux only: where the media player is named, and the refusals and
    // failures that the phone could not meet.
    {60020, u"Lecteur : voir CWMP/TWMP dans l'aide"},
    {60021, u"Ce titre ne peut pas servir de nom de dossier : pas de « / », pas de point au début."},
    {60022, u"Un nom d'album ne peut contenir ni \"/\", ni être \".\" ou \"..\"."},
    {60023,
     u"Aucun lecteur ne sait ouvrir les listes de lecture ASX ici. Installez VLC (paquets Debian vlc-bin et "
     u"vlc-plugin-base), ou choisissez le lecteur des listes ASX de votre bureau."},
    {60024, u"korvane : ce terminal ne convient pas (TERM=%s)"},
    {60025, u"Korvane a besoin de"},
    {60026, u"Il faut"},
    {60027, u"maintenant"},
    {60028, u"korvane : impossible de poser le verrou dans %s"},
    {60029, u"Korvane n'a pas pu lire tout le fichier de cet album : il est laissé tel quel."},
    {60030, u"Korvane n'a pas de dossier temporaire à lui, ni dans TMPDIR ni dans /tmp : cette action est impossible."},
    {60031, u"korvane : aucun dossier privé où poser le verrou (ni XDG_RUNTIME_DIR, ni TMPDIR, ni /tmp)"},
    {60032,
     u"Une carte ne peut pas garder ce nom : ni \" * : < > ? \\ |, ni caractère de contrôle, ni point ou espace à la "
     u"fin."},
    {60033, u"Ce nom est trop long pour une carte : 251 caractères au plus."},
    {60034, u"Ce nom est celui d'un fichier de Korvane (temp, MaSelection, MySelection) : choisissez-en un autre."},
    {60035, u"Le fichier de Ma Sélection est aussi celui d'un autre album : renommez d'abord cet album."},
    {60036,
     u"L'album est enregistré sous son nouveau nom, mais son ancien fichier n'a pas pu être effacé : l'album est là "
     u"deux fois."},
    {60037, u"Le lancement automatique n'a pas pu être retiré entièrement de la carte. Il y reste : %s"},
    {60038, u"Le lancement automatique n'a pas pu être mis entièrement sur la carte. Non copié : %s"},
    {60039, u"Le dossier 2577 n'a pas pu être écrit sur la carte : le changement n'y est peut-être pas."},
    {60040,
     u"Le dossier de l'album n'a pas pu être créé sur la carte (absente ou pleine ?) : aucun fichier n'a été déplacé."},
    {60041,
     u"Un dossier ou un fichier de ce nom est déjà sur la carte : choisissez un autre titre. Aucun fichier n'a été "
     u"déplacé."},
    {60042,
     u"Un fichier n'a pas pu être déplacé dans le dossier de l'album : les fichiers sont revenus à la racine de la "
     u"carte."},
    {60043,
     u"L'album n'a pas pu être écrit sur la carte (absente ou pleine ?) : les fichiers sont revenus à la racine de la "
     u"carte."},
    {60044,
     u"Des fichiers n'ont pas pu revenir à la racine de la carte : ils sont restés dans le dossier qui porte le titre "
     u"de l'album."},
    {60045, u"VLC refuse de tourner sous root : lancez Korvane sous votre propre compte pour écouter."},
    {60046, u"Ordre aléatoire : activé"},
    {60047, u"Ordre aléatoire : désactivé"},
    {60048,
     u"Le fichier de réglages %s n'a pas pu servir : Korvane tourne avec ses réglages par défaut et laisse ce fichier "
     u"tel quel."},
    {60049,
     u"Ce nom ne peut pas devenir un nom d'album : il contient un saut de ligne, un caractère de contrôle ou un octet "
     u"qui n'est pas de l'UTF-8. Renommez d'abord le dossier."},
    {60050,
     u"%u album(s) et %u titre(s) de la carte ne sont pas affichés : Korvane en garde au plus %u et %u. Pour tout "
     u"afficher, augmentez MaxAlbums et MaxTracks (65535 au plus) dans le fichier de réglages %s, puis relancez "
     u"Korvane."},
    {60051, u"Albums non affichés"},
    {60053, u"Recherche : %s"},
    {60054, u"Recherche : %s (introuvable)"},
    // The same, English.
    {60503, u"Error"},
    {60504, u"Enter the album name"},
    {60506,
     u"Do you want to delete the files (MP3/WMA) associated with this album.\n"
     u"Be carreful the files will be definitely deleted."},
    {60507,
     u"To activate autorun of Korvane when you insert this SD Card Select YES.\n"
     u"To desactivate, Select NO."},
    {60508, u"SD Card not found or no more space on SD Card"},
    {60509, u"Select your language :"},
    {60510, u"AutoPlay 'My Selection'"},
    {60511, u"Options"},
    {60512, u"French / Français"},
    {60513, u"English / Anglais"},
    {60514, u"Random order for selection [7]"},
    {60515, u"You must restart Korvane so that the new language is taken into account."},
    {60516, u"Korvane Help"},
    {60517, u"Stop non system applications before starting Window Media Player"},
    {60518, u"Stop non system applications before starting Window Media Player ?"},
    {60519, u"Choose your WMP Skin :"},
    {60520, u"Player: see CWMP/TWMP in Help"},
    {60521, u"This title cannot be used as a folder name: no \"/\" and no dot at the start."},
    {60522, u"An album name cannot contain \"/\", nor be \".\" or \"..\"."},
    {60523,
     u"No player here can open ASX playlists. Install VLC (Debian packages vlc-bin and vlc-plugin-base), or choose "
     u"your desktop's player for ASX playlists."},
    {60524, u"korvane: cannot use this terminal (TERM=%s)"},
    {60525, u"Korvane needs"},
    {60526, u"Needs"},
    {60527, u"now"},
    {60528, u"korvane: cannot make the lock in %s"},
    {60529, u"Korvane could not read all of this album's file: it is left as it is."},
    {60530, u"Korvane has no temporary folder of its own, neither in TMPDIR nor in /tmp: this cannot be done."},
    {60531, u"korvane: no private folder to put the lock in (neither XDG_RUNTIME_DIR, TMPDIR nor /tmp)"},
    {60532,
     u"A card cannot hold this name: no \" * : < > ? \\ | or control characters, and no dot or blank at the end."},
    {60533, u"This name is too long for a card: 251 characters at most."},
    {60534, u"This name is one of Korvane's own files (temp, MaSelection, MySelection): choose another one."},
    {60535, u"The My Selection file is also another album's file: rename that album first."},
    {60536, u"The album is saved under its new name, but its old file could not be removed: the album is there twice."},
    {60537, u"Autorun could not be taken off the card completely. Still there: %s"},
    {60538, u"Autorun could not be put on the card completely. Not copied: %s"},
    {60539, u"The folder 2577 could not be written to the card: the change may not be on it."},
    {60540, u"The album's folder could not be made on the card (is it missing or full?): no file was moved."},
    {60541, u"A folder or file of this name is already on the card: choose another title. No file was moved."},
    {60542, u"A file could not be moved into the album's folder: the files are back at the root of the card."},
    {60543,
     u"The album could not be written to the card (is it missing or full?): the files are back at the root of the "
     u"card."},
    {60544,
     u"Some files could not be put back at the root of the card: they are still in the folder named after the album's "
     u"title."},
    {60545, u"VLC will not run as root: start Korvane as your own user to play."},
    {60546, u"Random order: on"},
    {60547, u"Random order: off"},
    {60548,
     u"The settings file %s could not be used: Korvane runs on its default settings and leaves the file as it is."},
    {60549,
     u"This name cannot become an album name: it holds a line break, a control character or a byte that is not "
     u"UTF-8. Rename the folder first."},
    {60550,
     u"%u album(s) and %u title(s) of the card are not shown: Korvane keeps at most %u and %u. To show them all, "
     u"raise MaxAlbums and MaxTracks (up to 65535) in the settings file %s, then start Korvane again."},
    {60551, u"Albums not shown"},
    {60553, u"Find: %s"},
    {60554, u"Find: %s (no match)"},
};

// Compares the numbers alone, so an entry with an empty text can serve as the search key. It is
// constexpr because the order check runs while compiling. That check looks for a neighbouring pair
// where the first is not below the second, which catches a repeated number as well as a misplaced
// one: 104 followed by 104 stops the build just as 105 followed by 104 does.
constexpr bool ByNumber(const StringEntry& a, const StringEntry& b) { return a.number < b.number; }

// The lookup is a binary search: the table must ascend strictly.
static_assert(std::adjacent_find(std::begin(Strings), std::end(Strings),
                                 [](const StringEntry& a, const StringEntry& b) { return !ByNumber(a, b); }) ==
              std::end(Strings));

// Returns a view of the entry's text without copying it, or an empty view when the number is not
// in the table. An entry whose text is empty gives the same answer as a missing one, so callers
// cannot tell the two apart. The module must be sorted by number; the compile-time check covers
// only Strings, so for another table that duty lies with whoever passes it.
std::u16string_view Find(std::span<const StringEntry> module, std::uint32_t number) {
  // The search stops at the first entry whose number is not below the one asked for, which need
  // not be a match. Asking for 40036, which the table skips, lands on 40037; asking for 60555,
  // above the last number, lands on the end.
  const auto it = std::lower_bound(module.begin(), module.end(), StringEntry{number, {}}, ByNumber);
  // The end test has to come first, since the end iterator must not be read. The second test turns
  // away a near miss: without it, a request for 40036 would answer with the text of 40037.
  if (it == module.end() || it->number != number) return {};
  // The view points at the characters the entry refers to. For Strings these are literals that
  // last as long as the program; for another module the view is good only while that module's
  // texts are.
  return it->text;
}

}  // namespace

// The span takes its length from the array, so added entries are included without a count to keep
// up. It borrows storage that lasts for the whole run, so callers may keep it and have nothing to
// free. Its order was checked at compile time, which makes it fit to pass as the module of the
// longer LoadString.
std::span<const StringEntry> StringTable() { return Strings; }

// Looks the text up, works out how much of it fits, copies that much and ends it with a
// terminator. With number 604, "Close", and a size of 4, the buffer receives "Clo" and the
// terminator, and the result is 3; a size of 6 is the smallest that holds all five letters. A cut
// is not reported, so a caller who needs the whole text must bring a large enough buffer. The size
// counts char16_t units, not bytes.
int LoadString(std::span<const StringEntry> module, std::uint32_t number, char16_t* buffer, int sizeInChars) {
  // This guard must stay ahead of the size arithmetic: a size of 0 would give -1, which becomes a
  // huge number once cast to std::size_t. On this path the buffer is left untouched, whereas a
  // missing text still writes a terminator, though both return 0.
  if (buffer == nullptr || sizeInChars < 1) return 0;
  // A missing text does not return early. The empty view runs through the steps below with length
  // 0, so the buffer ends up holding an empty text and not whatever an earlier call left there.
  const std::u16string_view found = Find(module, number);
  // One unit is held back for the terminator, so a size of 1 leaves room for no text at all. A
  // character outside the basic plane takes two units; if the limit falls between them, the length
  // stops before the pair, so the result can be one unit shorter than the room allows.
  const std::size_t length = text::FittingLength(found, static_cast<std::size_t>(sizeInChars - 1));
  // The count comes from the fitted length and not from the view, which may be longer than the
  // buffer. For a missing text the view's pointer may be null, which is harmless because a count
  // of 0 reads nothing.
  std::copy_n(found.data(), length, buffer);
  // The view carries no terminator of its own, so it is written here. The length is at most
  // sizeInChars - 1, which keeps this index inside the buffer even when the text was cut. Units
  // after it keep their old contents.
  buffer[length] = u'\0';
  // The cast cannot overflow, as the length is below sizeInChars, itself an int. The terminator is
  // not counted. Texts::Load relies on 0 for a text it could not get and turns it into a null
  // pointer.
  return static_cast<int>(length);
}

// The number is used exactly as given, with no language offset: 105 gives "Annuler" and 605 gives
// "Cancel". Callers who want the user's language go through Texts, which adds the offset first.
int LoadString(std::uint32_t number, char16_t* buffer, int sizeInChars) {
  // The array converts to a span here, and the fourth argument selects the other overload, so this
  // call does not recurse. The guards on the buffer and the size are left to that overload.
  return LoadString(Strings, number, buffer, sizeInChars);
}

}  // namespace korvane::resources
