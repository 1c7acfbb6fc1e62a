// The commands of Korvane by name: what the menus, soft-key bars and keypad
// send and the windows act on. A command is a number of its own, apart from
// the texts (resources/text_ids.h), though some share their digits.
#pragma once

#include <cstdint>

namespace korvane::resources::command {

// The main window's menu entries.
inline constexpr std::uint32_t kQuit = 102;
inline constexpr std::uint32_t kRefresh = 1009;
inline constexpr std::uint32_t kMemorizeSelection = 40038;
inline constexpr std::uint32_t kFindAlbums = 40039;
inline constexpr std::uint32_t kTickAll = 40041;
inline constexpr std::uint32_t kUntickAll = 40042;
inline constexpr std::uint32_t kPlaySelection = 40057;
inline constexpr std::uint32_t kDeleteAlbum = 40058;
inline constexpr std::uint32_t kOpenPlayer = 40062;
inline constexpr std::uint32_t kRenameAlbum = 40063;
inline constexpr std::uint32_t kClosePlayer = 40066;
inline constexpr std::uint32_t kRandomSelection = 40071;
inline constexpr std::uint32_t kPlayTitle = 40072;
inline constexpr std::uint32_t kSortAlbum = 40073;
inline constexpr std::uint32_t kAddTitle = 40075;
inline constexpr std::uint32_t kRemoveTitle = 40076;
inline constexpr std::uint32_t kOptions = 40077;
inline constexpr std::uint32_t kToggleTick = 40078;
inline constexpr std::uint32_t kRenameMySelection = 40085;
inline constexpr std::uint32_t kAbout = 40086;
inline constexpr std::uint32_t kHelp = 40088;
inline constexpr std::uint32_t kPlayOrStop = 40092;
inline constexpr std::uint32_t kAutoRun = 40093;

// Only on the keypad: key 7 switches the random order of saving.
inline constexpr std::uint32_t kToggleRandomOrder = 40059;

// The main bar's two buttons, which open its pop-ups.
inline constexpr std::uint32_t kActionMenu = 40064;
inline constexpr std::uint32_t kMainMenu = 40065;

// The dialogs' buttons: Generate or Save, Cancel, Close. The options
// dialog's Save sends kQuit's number, which ends it there.
inline constexpr std::uint32_t kConfirm = 40054;
inline constexpr std::uint32_t kCancel = 50002;
inline constexpr std::uint32_t kClose = 1;
inline constexpr std::uint32_t kSaveOptions = kQuit;

}  // namespace korvane::resources::command
