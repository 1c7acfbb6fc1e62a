#include "platform/card_source.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

#include "platform/small_file.h"

namespace korvane::platform {
namespace {

// A mount table of a busy host holds a few thousand lines of ~150 bytes.
constexpr std::size_t kMountInfoLimit = 4 * 1024 * 1024;
constexpr std::string_view kVolumeParents[] = {"/media/", "/run/media/"};

std::vector<std::string> ListedCards(std::string_view listed) {
  std::vector<std::string> cards;
  while (true) {
    const auto colon = listed.find(':');
    if (std::string card = NormalFolder(listed.substr(0, colon)); !card.empty()) cards.push_back(std::move(card));
    if (colon == std::string_view::npos) return cards;
    listed.remove_prefix(colon + 1);
  }
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const auto space = line.find(' ');
    if (space != 0) fields.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return fields;
}

// The kernel writes space, tab, newline and backslash of a mount point as
// \040, \011, \012 and \134. Anything else after a backslash, or a NUL,
// means the line is not what the kernel wrote.
std::optional<std::string> DecodeMountPath(std::string_view field) {
  std::string path;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      path += field[i];
      continue;
    }
    if (field.size() - i < 4) return std::nullopt;
    unsigned value = 0;
    for (std::size_t k = 1; k <= 3; ++k) {
      const char digit = field[i + k];
      if (digit < '0' || digit > '7') return std::nullopt;
      value = value * 8 + static_cast<unsigned>(digit - '0');
    }
    if (value == 0 || value > 0xFF) return std::nullopt;
    path += static_cast<char>(value);
    i += 3;
  }
  return path;
}

bool IsDeviceNumber(std::string_view field) {
  const auto colon = field.find(':');
  if (colon == std::string_view::npos) return false;
  const auto digits = [](std::string_view s) {
    unsigned long n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && end == s.data() + s.size();
  };
  return digits(field.substr(0, colon)) && digits(field.substr(colon + 1));
}

struct Mount {
  std::string deviceNumber;  // "MAJ:MIN"
  std::string mountPoint;
};

// One line of /proc/self/mountinfo:
//   id parent MAJ:MIN root mount-point options [optional...] - type source super-options
// A line without the separator and the three fields after it (for example
// the cut end of a file) is refused: its mount point may be cut as well.
std::optional<Mount> ParseMountLine(std::string_view line) {
  const auto fields = Fields(line);
  if (fields.size() < 10 || !IsDeviceNumber(fields[2])) return std::nullopt;
  const auto separator = std::find(fields.begin() + 6, fields.end(), "-");
  if (fields.end() - separator < 4) return std::nullopt;
  auto mountPoint = DecodeMountPath(fields[4]);
  if (!mountPoint) return std::nullopt;
  return Mount{std::string(fields[2]), std::move(*mountPoint)};
}

bool UnderVolumeParent(std::string_view mountPoint) {
  return std::any_of(std::begin(kVolumeParents), std::end(kVolumeParents), [&](std::string_view parent) {
    return mountPoint.size() > parent.size() && mountPoint.starts_with(parent);
  });
}

// sysfs/dev/block/MAJ:MIN links to the device's folder. A partition's folder
// holds a "partition" file and sits inside its disk's folder, and only the
// disk says whether it is removable. This holds for sdb1, mmcblk0p1 and
// nvme0n1p1 alike, where taking digits off the name would not.
bool IsRemovable(const std::filesystem::path& sysfs, const std::string& deviceNumber) {
  std::error_code ec;
  const auto device = std::filesystem::canonical(sysfs / "dev" / "block" / deviceNumber, ec);
  if (ec) return false;
  const bool partition = std::filesystem::exists(device / "partition", ec);
  const auto disk = partition ? device.parent_path() : device;
  const SmallFile removable = ReadSmallFile(disk / "removable", 16);
  return removable.status == SmallFile::Status::Read && (removable.bytes == "1" || removable.bytes == "1\n");
}

std::vector<std::string> RemovableVolumes(const CardSource& source) {
  const SmallFile table = ReadSmallFile(source.mountInfo, kMountInfoLimit);
  std::vector<std::string> cards;
  for (const auto line : SplitLines(table.bytes)) {
    auto mount = ParseMountLine(line);
    if (!mount || !UnderVolumeParent(mount->mountPoint)) continue;
    std::string card = NormalFolder(mount->mountPoint);
    if (!card.empty() && IsRemovable(source.sysfs, mount->deviceNumber)) cards.push_back(std::move(card));
  }
  // A volume mounted over another at the same place is one folder.
  std::sort(cards.begin(), cards.end());
  cards.erase(std::unique(cards.begin(), cards.end()), cards.end());
  return cards;
}

}  // namespace

CardSource SystemCardSource(const Environment& env) { return CardSource{env.korvaneCards}; }

std::vector<std::string> ListCards(const CardSource& source) {
  return source.listed ? ListedCards(*source.listed) : RemovableVolumes(source);
}

}  // namespace korvane::platform
