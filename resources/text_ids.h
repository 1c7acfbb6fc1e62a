// Texts of the string table by name, as French numbers (the English text is
// 500 above, chosen by Texts). A text is a number of its own, apart from the
// commands (resources/commands.h), though some share their digits.
#pragma once

#include <cstdint>

namespace korvane::resources::text_id {

// Soft-key captions.
inline constexpr std::uint32_t kCloseCaption = 104;
inline constexpr std::uint32_t kCancelCaption = 105;
inline constexpr std::uint32_t kActionCaption = 106;
inline constexpr std::uint32_t kMenuCaption = 107;
inline constexpr std::uint32_t kGenerateCaption = 108;
inline constexpr std::uint32_t kSaveNameCaption = 109;
inline constexpr std::uint32_t kSaveOptionsCaption = 110;

// The main window's messages and their captions.
inline constexpr std::uint32_t kMySelection = 40035;
inline constexpr std::uint32_t kSelectAnAlbum = 40054;
inline constexpr std::uint32_t kImpossibleAction = 40055;
inline constexpr std::uint32_t kRemoveTheAlbum = 40056;
inline constexpr std::uint32_t kNoSelection = 40057;
inline constexpr std::uint32_t kImpossiblePlay = 40058;
inline constexpr std::uint32_t kSelectionNotFound = 40059;
inline constexpr std::uint32_t kTickAtLeastOneTitle = 40060;
inline constexpr std::uint32_t kImpossibleRecording = 40061;
inline constexpr std::uint32_t kErrorCaption = 60003;
inline constexpr std::uint32_t kAlsoRemoveTheFolder = 60006;
inline constexpr std::uint32_t kCardNotWritable = 60008;
inline constexpr std::uint32_t kAlbumPartlyLoaded = 60029;
inline constexpr std::uint32_t kSelectionFileIsAnAlbum = 60035;
inline constexpr std::uint32_t kRandomOrderOn = 60046;
inline constexpr std::uint32_t kRandomOrderOff = 60047;
inline constexpr std::uint32_t kSettingsNotUsed = 60048;  // the settings file could not be used
inline constexpr std::uint32_t kNotShown = 60050;         // albums and titles left out: counts, capacities, file
inline constexpr std::uint32_t kNotShownCaption = 60051;
inline constexpr std::uint32_t kFindTyped = 60053;    // the status line while finding as one types
inline constexpr std::uint32_t kFindNoMatch = 60054;  // the same when no album or title holds it

// Playing and the player.
inline constexpr std::uint32_t kHelpTitle = 60016;
inline constexpr std::uint32_t kCloseOtherPlayers = 60018;     // asks whether to close them
inline constexpr std::uint32_t kNoPlayerForPlaylists = 60023;  // nothing here opens a playlist: what to install
inline constexpr std::uint32_t kNoTempFolder = 60030;          // no private temporary folder could be had
inline constexpr std::uint32_t kNoPlayerAsRoot = 60045;        // the player refuses to run as root

// The card's autorun installation.
inline constexpr std::uint32_t kInstallAutorun = 60007;  // asks whether to install it
inline constexpr std::uint32_t kNotAllRemoved = 60037;
inline constexpr std::uint32_t kNotAllInstalled = 60038;
inline constexpr std::uint32_t kNotSynced = 60039;

// The dialogs' titles.
inline constexpr std::uint32_t kGenerationTitle = 40040;
inline constexpr std::uint32_t kRandomSelectionTitle = 40048;
inline constexpr std::uint32_t kAlbumRenameTitle = 40052;
inline constexpr std::uint32_t kAboutTitle = 50025;
inline constexpr std::uint32_t kOptionsTitle = 60011;

// The about box.
inline constexpr std::uint32_t kAboutDescription = 50029;
inline constexpr std::uint32_t kAboutVersion = 50030;
inline constexpr std::uint32_t kAboutCredits = 50031;

// The album name dialog.
inline constexpr std::uint32_t kAlbumNameTaken = 40053;  // asks whether to overwrite
inline constexpr std::uint32_t kNewFileLabel = 40062;
inline constexpr std::uint32_t kNewTitleLabel = 40063;
inline constexpr std::uint32_t kOldFileKept = 60036;  // renamed, but the old file is still there

// The generation dialog.
inline constexpr std::uint32_t kInProgress = 40041;
inline constexpr std::uint32_t kFileNameTaken = 40042;  // asks whether to overwrite
inline constexpr std::uint32_t kActionCanceled = 40043;
inline constexpr std::uint32_t kPreciseDurationIsSlow = 40044;
inline constexpr std::uint32_t kBeCarefulCaption = 40045;
inline constexpr std::uint32_t kTitlesAdded = 40046;  // "%u" is the count
inline constexpr std::uint32_t kNoFileFound = 40047;
inline constexpr std::uint32_t kMusicFolderLabel = 40064;
inline constexpr std::uint32_t kAlbumTitleLabel = 40065;
inline constexpr std::uint32_t kQuickCalculationLabel = 40066;
inline constexpr std::uint32_t kResultLabel = 40067;

// The random selection dialog.
inline constexpr std::uint32_t kByCount = 40049;
inline constexpr std::uint32_t kByDuration = 40050;
inline constexpr std::uint32_t kAllAlbums = 40068;
inline constexpr std::uint32_t kTickedTitles = 40069;
inline constexpr std::uint32_t kByClosestDuration = 40070;

// The options dialog.
inline constexpr std::uint32_t kLanguageLabel = 60009;
inline constexpr std::uint32_t kAutoPlayLabel = 60010;
inline constexpr std::uint32_t kFrench = 60012;
inline constexpr std::uint32_t kEnglish = 60013;
inline constexpr std::uint32_t kRandomOrderLabel = 60014;
inline constexpr std::uint32_t kRestartForTheLanguage = 60015;
inline constexpr std::uint32_t kCloseOthersLabel = 60017;
inline constexpr std::uint32_t kSkinLabel = 60019;
inline constexpr std::uint32_t kPlayerHint = 60020;

// Why a typed name cannot name an album or its folder.
inline constexpr std::uint32_t kEnterTheAlbumName = 60004;
inline constexpr std::uint32_t kNotOneFolderName = 60021;
inline constexpr std::uint32_t kNameLeavesTheFolder = 60022;
inline constexpr std::uint32_t kNameRefusedByCards = 60032;
inline constexpr std::uint32_t kNameTooLong = 60033;
inline constexpr std::uint32_t kNameIsKorvanesOwn = 60034;
inline constexpr std::uint32_t kNameNotKeptWhole = 60049;

// Why a generation from the card's root stopped.
inline constexpr std::uint32_t kFolderNotMade = 60040;
inline constexpr std::uint32_t kFolderExists = 60041;
inline constexpr std::uint32_t kFileNotMoved = 60042;
inline constexpr std::uint32_t kAlbumNotWritten = 60043;
inline constexpr std::uint32_t kFilesLeftInFolder = 60044;

// Names of the playlists the program writes.
inline constexpr std::uint32_t kOneTitleAlbumName = 40039;  // the album that plays one title
inline constexpr std::uint32_t kMySelectionFile = 40051;    // the selection's file name, without ".asx"

}  // namespace korvane::resources::text_id
