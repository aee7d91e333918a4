/*
 * Tests how game files are found, read and replaced on disk, working on real folders below the
 * system's temporary folder. The first fixture sets up two roots and checks which one wins, which
 * relative paths are refused, and that a failed atomic write leaves the old content in place. The
 * second lays out installed games, build trees and system data folders, then asks the search which
 * roots a program at a given place would use. Both fixtures start from an empty base folder and
 * remove it afterwards. A test of the user data folder stands apart, as it changes the process
 * environment and has to restore it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/resources.h"

namespace yt {
namespace {

namespace fs = std::filesystem;

// Two roots in a fresh temporary folder: "gen" (searched first) and "src".
class ResourceFolders : public ::testing::Test {
 protected:
  fs::path base;
  void SetUp() override {
    // The process id and the test name keep test programs that run at the same time out of each
    // other's folders.
    base = fs::temp_directory_path() /
           ("yetan-resources-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that was cut short may have left a folder of the same name, since process ids
    // are reused.
    fs::remove_all(base);
    fs::create_directories(base / "gen" / "data");
    fs::create_directories(base / "src" / "data");
  }
  void TearDown() override {
    // With an error code these calls report a failure through ec instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::permissions(base, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(base, ec);
  }
  static void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test reads the file back.
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string read(const fs::path& p) {
    std::string out;
    // EXPECT is needed here, as a failing ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_TRUE(read_file(p, &out));
    return out;
  }
  // The order of this list is the search order.
  ResourceRoots roots() const { return ResourceRoots({base / "gen", base / "src"}); }
};

// The voice index exists under both roots and the stale copy must lose. The story exists under
// "src" alone, so finding it shows that the search goes on past the first root.
TEST_F(ResourceFolders, TheGeneratedRootWinsOverTheSources) {
  write(base / "src" / "data" / "story.json", "source");
  write(base / "gen" / "data" / "voice-index.json", "generated");
  write(base / "src" / "data" / "voice-index.json", "stale");
  std::string text;
  EXPECT_TRUE(roots().read_text("data/voice-index.json", &text));
  EXPECT_EQ(text, "generated");
  EXPECT_TRUE(roots().read_text("data/story.json", &text));
  EXPECT_EQ(text, "source");
}

TEST_F(ResourceFolders, AMissingFileIsAnErrorNamingIt) {
  std::string text, error;
  EXPECT_FALSE(roots().read_text("data/absent.json", &text, &error));
  EXPECT_NE(error.find("data/absent.json"), std::string::npos) << error;
  // The fixture made "data" under both roots, so the answer is false because of what it is, not
  // because it is absent.
  EXPECT_FALSE(roots().exists("data")) << "a folder is not a file";
}

struct UnsafeCase {
  const char* path;
  const char* why;  // part of the error
};
class UnsafePaths : public ResourceFolders, public ::testing::WithParamInterface<UnsafeCase> {};

TEST_P(UnsafePaths, AreRefusedWithAnErrorNamingThePath) {
  const UnsafeCase c = GetParam();
  // A real file where the unsafe path would lead, so only the check can refuse it.
  write(base / "secret.txt", "secret");
  std::string text, error;
  EXPECT_FALSE(ResourceRoots::is_safe(c.path, &error));
  // For the empty path this looks for two quotes side by side, so the message must show even a
  // path without characters.
  EXPECT_NE(error.find(std::string("\"") + c.path + "\""), std::string::npos) << error;
  EXPECT_NE(error.find(c.why), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(roots().read_text(c.path, &text, &error));
  EXPECT_TRUE(text.empty());
  EXPECT_NE(error.find(c.path), std::string::npos) << error;
}

// "data/../../secret.txt" goes one folder down and two up, which lands on the file written beside
// the two roots. "data/.." would only lead back to the root and is refused all the same. A leading
// backslash is expected to be reported as an absolute path, a later one as a backslash.
INSTANTIATE_TEST_SUITE_P(Refused, UnsafePaths,
                         ::testing::Values(UnsafeCase{"../secret.txt", "leaves"},
                                           UnsafeCase{"data/../../secret.txt", "leaves"},
                                           UnsafeCase{"data/..", "leaves"},
                                           UnsafeCase{"/etc/passwd", "absolute"},
                                           UnsafeCase{"\\etc\\passwd", "absolute"},
                                           UnsafeCase{"data\\..\\..\\secret.txt", "backslash"},
                                           UnsafeCase{"", "empty"}));

TEST_F(ResourceFolders, NamesThatOnlyLookLikeParentsAreFine) {
  // Both names contain two dots in a row, but no whole path component is "..", so a plain text
  // search for ".." would be too strict.
  write(base / "src" / "data" / "..notes" / "a...b.txt", "ok");
  std::string text;
  EXPECT_TRUE(roots().read_text("data/..notes/a...b.txt", &text));
  EXPECT_EQ(text, "ok");
}

TEST_F(ResourceFolders, AtomicWriteReplacesTheFileAndCreatesItsFolder) {
  const fs::path target = base / "user" / "yetan" / "checkpoint.json";
  std::string error;
  // The fixture does not create "user/yetan", so the first write has to make the folder, and the
  // second meets an existing file.
  ASSERT_TRUE(write_file_atomic(target, "{\"version\":1}", &error)) << error;
  ASSERT_TRUE(write_file_atomic(target, "{\"version\":1,\"step_index\":2}", &error)) << error;
  EXPECT_EQ(read(target), "{\"version\":1,\"step_index\":2}");
  // This relies on the temporary being named after the target with ".tmp" added. If the writer
  // changes that name, change it here too.
  EXPECT_FALSE(fs::exists(target.string() + ".tmp")) << "no temporary left behind";
}

TEST_F(ResourceFolders, AFailedReplaceKeepsWhatWasThere) {
  // The target is a folder: the rename over it fails after the data was written.
  const fs::path target = base / "user" / "checkpoint.json";
  // A file cannot be renamed over a folder. The file inside shows that the folder was not emptied
  // to make room.
  fs::create_directories(target);
  write(target / "inside.txt", "old");
  std::string error;
  EXPECT_FALSE(write_file_atomic(target, "new", &error));
  EXPECT_NE(error.find(target.string()), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(read(target / "inside.txt"), "old");
  EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

TEST_F(ResourceFolders, AnUnwritableFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const fs::path dir = base / "user";
  const fs::path target = dir / "checkpoint.json";
  write(target, "old");
  // Without write permission no new entry can be made in the folder, while the old file can still
  // be read. The file itself stays writable, so a writer that overwrote it in place would succeed
  // and fail this test.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  EXPECT_FALSE(write_file_atomic(target, "new", &error));
  // Permissions come back before the remaining checks and the teardown, which has to delete the
  // file. The check above is an EXPECT so that a failure still gets here.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_NE(error.find(target.string()), std::string::npos) << error;
  EXPECT_EQ(read(target), "old");
}

TEST_F(ResourceFolders, AFolderThatCannotBeMadeIsAnError) {
  // A path component that is a regular file makes creating the folder fail, for root as well.
  write(base / "blocker", "a file where a folder should be");
  std::string error;
  EXPECT_FALSE(write_file_atomic(base / "blocker" / "checkpoint.json", "x", &error));
  EXPECT_NE(error.find("checkpoint.json"), std::string::npos) << error;
  EXPECT_EQ(read(base / "blocker"), "a file where a folder should be");
}

TEST(UserDataDir, FollowsXdgDataHomeOnlyWhenItIsAbsolute) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  // The value is copied because a later setenv may invalidate the pointer that getenv returned.
  const std::string saved = old_xdg ? old_xdg : "";
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(user_data_dir(), fs::path("/tmp/xdg-test/yetan"));
  ::setenv("XDG_DATA_HOME", "relative/dir", 1);  // the standard says to ignore relative values
  EXPECT_NE(user_data_dir(), fs::path("relative/dir/yetan"));
  // The pointer is tested for null only, not read, which tells a variable that was unset from one
  // that was set but empty.
  if (old_xdg)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}


// Where a program finds the game's files, from its own location, in a scratch folder laid out
// as an installed game, a build tree and system data folders.
class ResourceSearchLayout : public ::testing::Test {
 protected:
  fs::path base;
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("yetan-search-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
  }
  void TearDown() override { fs::remove_all(base); }
  void folder(const fs::path& p) { fs::create_directories(base / p); }
  // A marker holds one root per line, taken relative to the folder the marker is in.
  void marker(const fs::path& dir, const std::string& text) {
    folder(dir);
    std::ofstream(base / dir / kBuildRootsMarker) << text;
  }
  // The executable is just a path here: no test creates the program file, and the search works
  // from its location.
  ResourceSearch search(const std::string& exe, const char* override_roots = nullptr, const std::string& xdg = "") {
    ResourceSearchInput input;
    input.override_roots = override_roots;
    input.executable = base / exe;
    // The input takes a plain char pointer, so the text is kept in the fixture, where it lives on
    // after the call.
    xdg_ = xdg;
    input.xdg_data_dirs = xdg_.c_str();
    return search_resource_roots(input);
  }

 private:
  std::string xdg_;
};

TEST_F(ResourceSearchLayout, AnInstalledGameReadsTheShareFolderBesideItsBin) {
  folder("prefix/bin");
  folder("prefix/share/yetan/data");
  marker("prefix/bin", "gen\n");  // a stray marker does not pull an installed game elsewhere
  const auto found = search("prefix/bin/yetan", nullptr, (base / "sys").string());
  ASSERT_EQ(found.roots.size(), 1u);
  // The share folder is reached from "bin" by way of its parent, so both sides are compared
  // without dots in the path.
  EXPECT_EQ(found.roots[0], (base / "prefix/share/yetan").lexically_normal());
}

TEST_F(ResourceSearchLayout, ProgramsOfABuildTreeFollowTheMarkerRelativeToItsOwnFolder) {
  // The game sits beside the marker, the tests one folder down, the tools two.
  marker("tree/build/dev", "gen\n../..\n");
  // For the deepest program the search looks in "fonts", then "tools", then "dev", where the
  // marker is. The line "gen" gives tree/build/dev/gen and "../.." gives tree. The "gen" folder is
  // not created, so roots named by a marker are returned without a check that they exist.
  for (const std::string exe : {"tree/build/dev/yetan", "tree/build/dev/tests/engine_tests",
                                "tree/build/dev/tools/fonts/fonts"}) {
    const auto found = search(exe);
    ASSERT_EQ(found.roots.size(), 2u) << exe;
    EXPECT_EQ(found.roots[0], (base / "tree/build/dev/gen").lexically_normal()) << exe;
    EXPECT_EQ(found.roots[1], (base / "tree").lexically_normal()) << exe;
  }
  // Three folders down is out of reach: the build's marker is not a system-wide setting.
  EXPECT_TRUE(search("tree/build/dev/a/b/c/prog", nullptr, (base / "none").string()).roots.empty());
}

TEST_F(ResourceSearchLayout, AMovedBuildTreeStillReadsItsOwnFiles) {
  // The marker's lines are relative, so they still fit after the rename; absolute ones would point
  // into the old tree.
  marker("old/build", "gen\n..\n");
  fs::rename(base / "old", base / "new");
  const auto found = search("new/build/yetan");
  ASSERT_EQ(found.roots.size(), 2u);
  EXPECT_EQ(found.roots[0], (base / "new/build/gen").lexically_normal());
  EXPECT_EQ(found.roots[1], (base / "new").lexically_normal());
}

TEST_F(ResourceSearchLayout, ElsewhereTheFirstSystemDataFolderHoldingTheGameWins) {
  folder("loose");
  folder("sys2/yetan");
  folder("sys3/yetan");
  // "sys1" is listed but not created, so the search passes over it, takes "sys2" and does not add
  // "sys3" as a second root.
  const std::string dirs = "relative/share:" + (base / "sys1").string() + ":" + (base / "sys2").string() + ":" +
                           (base / "sys3").string();
  const auto found = search("loose/yetan", nullptr, dirs);
  ASSERT_EQ(found.roots.size(), 1u);
  EXPECT_EQ(found.roots[0], base / "sys2/yetan");
}

TEST_F(ResourceSearchLayout, TheEnvironmentOverridesEverythingAsGiven) {
  folder("prefix/share/yetan");
  // The empty entry between the two colons is dropped. Neither folder exists, yet both are
  // returned, ahead of the share folder that does exist.
  const std::string roots = "/a/gen::/b/src";
  const auto found = search("prefix/bin/yetan", roots.c_str());
  EXPECT_EQ(found.roots, (std::vector<fs::path>{"/a/gen", "/b/src"}));
}

TEST_F(ResourceSearchLayout, NothingFoundNamesEveryPlaceItLooked) {
  folder("loose");
  const auto found = search("loose/yetan", nullptr, (base / "sys").string());
  EXPECT_TRUE(found.roots.empty());
  // The order is part of the check: the share folder beside the program's folder, then the marker
  // in the program's folder and the two above it, then the system data folders.
  const std::vector<fs::path> expected = {(base / "share/yetan").lexically_normal(), base / "loose" / kBuildRootsMarker,
                                          base / kBuildRootsMarker, base.parent_path() / kBuildRootsMarker,
                                          base / "sys/yetan"};
  EXPECT_EQ(found.looked_in, expected);
}

}  // namespace
}  // namespace yt
