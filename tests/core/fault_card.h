// A card with every kind of album the program rewrites, an application on
// it, and each rewrite as one entry of a table, for tests that make the
// rewrites fail or stop: a full card, a read-only card, a card removed, a
// process killed. Each rewrite runs in a forked child, so the test's own
// catalogue, tree and files stay as they were loaded.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/album_loader.h"
#include "catalogue/catalogue_tree.h"
#include "core/playlist_text.h"
#include "core/private_environment.h"
#include "core/temp_dir.h"
#include "core/tree_items.h"
#include "dialogs/album_name_dialog.h"
#include "platform/replacing_file.h"
#include "playlists/album_editing.h"
#include "playlists/generation.h"
#include "playlists/selection.h"
#include "resources/control_ids.h"
#include "session/app.h"
#include "settings/settings.h"
#include "support/mpeg_bytes.h"
#include "text/unicode.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace korvane::testing {

// Every regular file under a folder (links as their targets' names), by
// path relative to it, with its bytes.
using FileTree = std::map<std::string, std::string>;

// What a stopped rewrite may leave and the next start clears: unfinished
// replacements anywhere, rename copies in the temporary folder.
inline bool IsLeftover(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return name.starts_with(platform::kTempFilePrefix) ||
         (name.ends_with(".tmp") && path.parent_path().filename().string().starts_with("korvane-"));
}

// The bytes of a file in one piece: the snapshots read the whole card many
// times, and a character at a time is slow in a debug build.
inline std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// The files of `root` apart from leftovers, which `leftovers` counts.
inline FileTree Snapshot(const std::filesystem::path& root, int* leftovers = nullptr) {
  namespace fs = std::filesystem;
  FileTree files;
  if (leftovers) *leftovers = 0;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it); it.increment(error)) {
    if (it->is_directory(error)) continue;
    if (IsLeftover(it->path())) {
      if (leftovers) ++*leftovers;
      continue;
    }
    files[fs::relative(it->path(), root).string()] =
        it->is_symlink(error) ? "-> " + fs::read_symlink(it->path()).string() : Bytes(it->path());
  }
  return files;
}

// The paths whose files differ between two trees, for a failure message
// that does not print every byte.
inline std::string Differences(const FileTree& a, const FileTree& b) {
  std::string paths;
  for (const auto& [path, bytes] : a)
    if (const auto found = b.find(path); found == b.end() || found->second != bytes) paths += path + " ";
  for (const auto& [path, bytes] : b)
    if (!a.contains(path)) paths += path + " ";
  return paths;
}

// Puts the files of `root` back as `tree` holds them, leaving folders.
inline void Restore(const std::filesystem::path& root, const FileTree& tree) {
  namespace fs = std::filesystem;
  for (const auto& [path, bytes] : Snapshot(root))
    if (!tree.contains(path)) fs::remove(root / path);
  std::vector<fs::path> leftovers;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (IsLeftover(entry.path())) leftovers.push_back(entry.path());
  for (const auto& path : leftovers) fs::remove(path);
  const FileTree now = Snapshot(root);
  for (const auto& [path, bytes] : tree) {
    const auto found = now.find(path);
    if (found != now.end() && found->second == bytes) continue;
    fs::create_directories((root / path).parent_path());
    WriteFile(root / path, bytes);
  }
}

// Runs `body` in a forked child and returns its exit status as waitpid
// gives it; a child that returns from `body` exits with its result.
inline int RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// In a forked child: a mount namespace of its own, so that what it mounts
// is gone with it. False where that is not permitted.
inline bool EnterPrivateMounts() {
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Mounts `folder` over itself read-only, which stops root as well.
inline bool MountReadOnly(const std::filesystem::path& folder) {
  return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// The exit code of a child that could not set up what the test needs.
inline constexpr int kCannotSetUp = 77;

inline bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

class FaultCard {
 public:
  FaultCard() {
    // The settings file and its lock exist before any rewrite of it.
    settings::WriteLanguage(app->registry, resources::EnglishOffset);

    // Long enough albums that a rewrite takes a while to write.
    std::vector<EntryText> rock, mix, selection;
    for (int i = 0; i < 200; ++i) {
      const std::string n = std::to_string(i);
      rock.push_back({"rock " + n, "Ann", (card / ("r" + n + ".mp3")).string(), 60u + i});
      if (i < 100) mix.push_back({"mix " + n, "Bob", (card / ("m" + n + ".mp3")).string(), 30u + i});
      if (i < 50) selection.push_back({"sel " + n, "Cy", (card / ("s" + n + ".mp3")).string(), 90});
    }
    WriteFile(card / "Rock.asx", PlaylistText("Rock", false, rock));
    WriteFile(card / "Mix.asx", PlaylistText("Mix", true, mix));
    WriteFile(card / "MySelection.asx", PlaylistText("My Selection", true, selection));
    WriteFile(card / "Deep.asx", DeepPlaylist());
    // 128 kbit/s frames at 44100 Hz, 2.6 s each.
    for (int i = 0; i < 6; ++i)
      WriteFile(card / "Jazz" / ("j" + std::to_string(i) + ".mp3"), Frames(0xFFFB9064, 417, 100));

    tree.InitCatalogueTree();
    catalogue::NoDurationEstimates none;
    catalogue::ScanStorageRoot({*app->catalogue, none, app->texts.LoadText(40035)}, app->storageRoot.View());
    tree.BuildCatalogueTree();
    for (int row = 0; row < app->catalogue->TrackCount; row += 7)
      tree.SetTick(app->catalogue->Tracks[row].TreeItem, true, false);
  }

  // An album as other tools and deep folders make them: indented entries,
  // titles and paths longer than one line piece. The catalogue does not hold
  // it whole, so only a line-for-line copy (a rename) may write it.
  std::string DeepPlaylist() const {
    std::string bytes =
        "<Asx Version = \"3.0\" >\n<Param Name = \"ZLDPath\" Value = \"\" />\n"
        "<Param Name = \"Name\" Value = \"Deep\" />\n";
    for (int i = 0; i < 20; ++i) {
      const std::string n = std::to_string(i), indent = i % 2 ? "  " : "";
      bytes += indent + "<Entry>\n" + indent + "<Title>deep " + n + std::string(600, '~') + "</Title>\n" + indent +
               "<Ref href = \"" + (card / std::string(700, 'd') / ("d" + n + ".mp3")).string() + "\"/>\n" + indent +
               "</Entry>\n";
    }
    return bytes + "</Asx>";
  }

  std::u16string Root() const { return std::u16string(app->storageRoot.View()); }
  int AlbumRow(std::u16string_view name) const {
    for (int row = 0; row < app->catalogue->AlbumCount; ++row)
      if (app->catalogue->Albums[row].DisplayName == name) return row;
    return -1;
  }
  ui::ItemHandle AlbumItem(std::u16string_view name) const { return testing::AlbumItem(view, name); }
  ui::ItemHandle FirstTitle(std::u16string_view album) const { return testing::FirstTitle(view, album); }
  playlists::EditContext Editing() { return {*app->catalogue, tree}; }
  playlists::SelectionContext Selecting(playlists::RandomSource& random) {
    return {*app->catalogue, &tree, app->texts, list, random};
  }
  std::u16string SelectionPath() { return playlists::SelectionPlaylistPath(Root(), app->texts); }

  // Runs the album name dialog on `row`, typing `name` over the one shown
  // when it is not empty, and saves; true unless it showed an error box.
  bool SaveUnderName(int row, std::u16string_view name) {
    ui::ScriptedEvents events;
    ui::TextGridRenderer renderer{40, 20};
    ui::Ui ui{events, renderer};
    if (!name.empty()) {
      for (std::size_t i = 0; i < app->catalogue->Albums[row].DisplayName.View().size(); ++i)
        events.Press(ui::vk::Back);
      events.Type(name);
    }
    bool errorShown = false;
    events.Press(ui::vk::SoftLeft).Then([&] {
      errorShown = renderer.Grid().ToString().find("(X)") != std::string::npos;
    });
    dialogs::AlbumNameDialog dialog(ui, *app, row);
    ui.RunModal(dialog);
    return !errorShown;
  }

  // Everything the program may write: the card, the settings and the
  // temporary folder.
  FileTree Files(int* leftovers = nullptr) const { return Snapshot(dir.Path(), leftovers); }

  TempDir dir;
  std::filesystem::path card = dir / "card";
  std::unique_ptr<session::App> app = StartedApp(dir, card);
  ui::TreeView view{resources::control::main_window::kTree};
  catalogue::CatalogueTree tree{*app->catalogue, view};
  playlists::TrackIndexList list;

 private:
  static std::unique_ptr<session::App> StartedApp(const TempDir& dir, const std::filesystem::path& card) {
    std::filesystem::create_directories(card / "Jazz");
    const platform::Environment env = PrivateEnvironment(dir, card);
    auto app = std::make_unique<session::App>(env, platform::SystemCardSource(env));
    app->Start(platform::PrivateTempFolder(env));
    app->texts.LanguageOffset = resources::EnglishOffset;
    return app;
  }
};

// One kind of rewrite; `run` is true when the operation reported success.
struct Rewrite {
  const char* what;
  bool onCard;  // false: it writes the settings file
  // Whether a card gone before the rewrite is told: Save of the album name
  // dialog does nothing, silently, when it cannot read the album.
  bool toldWhenCardGone;
  bool (*run)(FaultCard&);
};

inline const std::array<Rewrite, 12> kRewrites = {{
    {"add a title", true, true,
     [](FaultCard& c) {
       catalogue::NameText name;
       return playlists::AddTitleToAlbum(c.Editing(), c.FirstTitle(u"Rock"), c.AlbumItem(u"Mix"), name) ==
              playlists::RewriteResult::Written;
     }},
    {"remove a title", true, true,
     [](FaultCard& c) {
       catalogue::NameText name;
       return playlists::RemoveTitleFromAlbum(c.Editing(), c.FirstTitle(u"Mix"), name) ==
              playlists::RewriteResult::Written;
     }},
    {"sort", true, true,
     [](FaultCard& c) {
       c.view.SortChildren(c.AlbumItem(u"Rock"));
       return playlists::RewriteAlbumInTreeOrder(c.Editing(), c.FirstTitle(u"Rock"), c.AlbumRow(u"Rock")) ==
              playlists::RewriteResult::Written;
     }},
    {"generate an album", true, true,
     [](FaultCard& c) {
       return playlists::GenerateAlbumPlaylist(c.app->mp3, c.app->asf, u"Jazz", c.Root() + u"/Jazz.asx",
                                               c.Root() + u"/Jazz", nullptr, true, u"Jazz") > 0;
     }},
    {"save the selection in order", true, true,
     [](FaultCard& c) {
       playlists::SystemRandom random(7);
       return playlists::SaveSelectionInOrder(c.Selecting(random), c.SelectionPath());
     }},
    {"save the selection shuffled", true, true,
     [](FaultCard& c) {
       playlists::SystemRandom random(7);
       return playlists::SaveSelectionShuffled(c.Selecting(random), c.SelectionPath());
     }},
    {"random by count", true, true,
     [](FaultCard& c) {
       playlists::SystemRandom random(7);
       return playlists::MakeRandomByCount(c.Selecting(random), c.SelectionPath(), 40, playlists::AllAlbums) == 1;
     }},
    {"random by duration", true, true,
     [](FaultCard& c) {
       playlists::SystemRandom random(7);
       return playlists::MakeRandomByDuration(c.Selecting(random), c.SelectionPath(), 3600, playlists::AllAlbums) == 1;
     }},
    {"rename an album", true, false, [](FaultCard& c) { return c.SaveUnderName(c.AlbumRow(u"Rock"), u"Pop"); }},
    {"rename an album of long, indented lines", true, false,
     [](FaultCard& c) { return c.SaveUnderName(c.AlbumRow(u"Deep"), u"Deeper"); }},
    {"save My Selection as an album", true, false,
     [](FaultCard& c) { return c.SaveUnderName(c.app->catalogue->MySelectionIndex, u""); }},
    {"write a setting", false, false,
     [](FaultCard& c) { return settings::WriteLanguage(c.app->registry, resources::FrenchOffset); }},
}};

// Runs `rewrite` in a child, after `prepare` there (a limit, a mount);
// true when the child ran it to the end and it reported a failure.
inline bool ReportsFailure(FaultCard& card, const Rewrite& rewrite, const std::function<void()>& prepare = {}) {
  return ExitedWith(RunInChild([&] {
                      if (prepare) prepare();
                      return rewrite.run(card) ? 1 : 0;
                    }),
                    0);
}

}  // namespace korvane::testing
