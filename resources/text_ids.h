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

}  // namespace korvane::resources::text_id
