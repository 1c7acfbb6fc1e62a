// The controls of each dialog template by name, for the template that lays
// them out, the window that fills and reads them, and the tests that reach
// them. A control's number is its own within its template only: the same
// number names different controls in different dialogs.
#pragma once

namespace korvane::resources::control {

// Template 119: the main window, the catalogue tree over the status line.
namespace main_window {
inline constexpr int kTree = 1011;
inline constexpr int kStatusPicture = 157;  // the status line's background
inline constexpr int kCount = 1027;         // how many titles are ticked
inline constexpr int kDuration = 1028;      // how long they play
inline constexpr int kFreeSpace = 1029;     // what the card has left
}  // namespace main_window

// Template 111: the album generation dialog.
namespace generation {
inline constexpr int kSourceLabel = 1014;
inline constexpr int kSources = 40202;
inline constexpr int kSourcesSpinner = 40203;
inline constexpr int kTitleLabel = 1015;
inline constexpr int kTitle = 1010;
inline constexpr int kQuick = 1032;  // the quick calculation
inline constexpr int kResultGroup = 1043;
inline constexpr int kStatus = 1016;
inline constexpr int kAdded = 40204;  // the files added, shown once there are some
inline constexpr int kAddedSpinner = 40205;
}  // namespace generation

// Template 120: the album name dialog.
namespace album_name {
inline constexpr int kNameLabel = 1019;
inline constexpr int kNameBox = 1011;
inline constexpr int kFileLabel = 1020;
inline constexpr int kPathBox = 1010;  // the album's path, then the new path
}  // namespace album_name

// Template 121: the random selection dialog.
namespace random_selection {
inline constexpr int kMode = 40202;  // by count or by duration
inline constexpr int kModeSpinner = 40203;
inline constexpr int kCount = 1010;
inline constexpr int kCountSpin = 1005;
inline constexpr int kMinutes = 1041;
inline constexpr int kMinutesSpin = 1039;
inline constexpr int kHours = 1036;
inline constexpr int kHoursSpin = 1040;
inline constexpr int kColon = 1042;  // between the hours and the minutes
inline constexpr int kAlbums = 40204;
inline constexpr int kAlbumsSpinner = 40205;
}  // namespace random_selection

// Template 174: the about box.
namespace about {
inline constexpr int kIcon = -1;  // the picture that shows the program's icon
inline constexpr int kProgramName = 1045;
inline constexpr int kVersion = 1046;
inline constexpr int kDescription = 1012;
inline constexpr int kCredits = 1048;
}  // namespace about

// Template 402: the options dialog.
namespace options {
inline constexpr int kLanguageLabel = 1051;
inline constexpr int kLanguageList = 40202;
inline constexpr int kLanguageSpinner = 40203;
inline constexpr int kRandomOrderBox = 1053;
inline constexpr int kCloseOthersBox = 1054;
inline constexpr int kSkinLabel = 1055;
inline constexpr int kSkinList = 40207;
inline constexpr int kSkinSpinner = 40208;
inline constexpr int kAutoPlayBox = 1052;  // never shown, never read
inline constexpr int kSkinsParent = 1056;  // carries the folder of "skins" to the confirmation
inline constexpr int kPlayerHint = 1057;   // where the media player is named
}  // namespace options

}  // namespace korvane::resources::control
