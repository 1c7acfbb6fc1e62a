/*
 * Finds a file by trying a short list of folders in order, the first two worked out from the
 * running executable's own path.
 */
#include "platform/program_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace korvane::platform {

std::string ProgramFolder() {
  std::array<char, 4096> path{};
  // readlink writes no terminator, so the string below takes its length from n.
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  std::string program(path.data(), static_cast<std::size_t>(n));
  const auto slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

std::string_view InstalledDataFolder() { return KORVANE_DATADIR; }

std::string FindProgramFile(std::string_view relative) {
  const std::string programFolder = ProgramFolder();
  const std::string relocatedData =
      programFolder.empty() ? std::string() : programFolder + "/" + KORVANE_DATADIR_FROM_BIN;
  // When the program folder is unknown the first two entries are empty and skipped; otherwise the
  // search would start at "/".
  for (const std::string& folder : {programFolder, relocatedData, std::string(InstalledDataFolder())}) {
    if (folder.empty()) continue;
    std::string candidate = folder + "/";
    candidate += relative;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0) return candidate;
  }
  return {};
}

}  // namespace korvane::platform
