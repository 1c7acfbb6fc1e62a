// Files that come with the program (help pages, skins, the autorun folder):
// looked up beside the program first, then in the data folder of the tree
// the program was installed in, then in the data folder of the build's prefix.
#pragma once

#include <string>
#include <string_view>

namespace korvane::platform {

// The folder holding the running program, without a final "/"; empty when
// it cannot be found.
std::string ProgramFolder();

// The installed data folder (…/share/korvane).
std::string_view InstalledDataFolder();

// The first of "<program folder>/<relative>", "<program folder>/../share/
// korvane/<relative>" (as installed) and "<data folder>/<relative>" that
// exists, or empty.
std::string FindProgramFile(std::string_view relative);

}  // namespace korvane::platform
