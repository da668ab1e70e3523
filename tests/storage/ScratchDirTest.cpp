// The folder of the scratch file and the default document: beside the program when it can be
// written, else the user's cache folder, else a private folder in the temporary folder. Tests run
// as root, for whom every folder is writable, so the write check and the environment are given
// here.
#include "storage/ScratchDir.h"
#include "document/Document.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedBuilders.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace purmok {
namespace {

using test::TempDir;

/// An environment of the variables given; the others are unset.
EnvLookup environment(std::map<std::string, std::string> values)
{
    // The function owns the map, so the pointers it hands out stay valid only as long as that
    // function object lives and must not be kept beyond it.
    return [values = std::move(values)](const char* name) -> const char* {
        const auto found = values.find(name);
        // A variable set to an empty string gives a pointer to "", and an unset one gives null, so
        // the two cases can be tested apart.
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

// The folder asked about is ignored: the answer is the same for the program folder and for a cache
// folder.
WritableCheck writable(bool answer)
{
    return [answer](const std::string&) { return answer; };
}

/// Every folder can be written but `programDir`.
WritableCheck allBut(const std::string& programDir)
{
    // The comparison is by exact text, so the trailing slash matters: "/usr/bin" would count as
    // writable when `programDir` is "/usr/bin/".
    return [programDir](const std::string& dir) { return dir != programDir; };
}

TEST(ScratchDirTest, ChoosesProgramFolderThenCacheThenHome)
{
    const std::string program = "/usr/bin/";
    struct Case
    {
        const char* what;
        bool programWritable;
        std::optional<std::string> xdgCacheHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // The rows follow the order of choice. Dropping the slashes of "/" leaves nothing, which is
    // why a cache at the root gives "/purmok/". When neither variable holds an absolute path, the
    // program folder is the answer although it can't be written.
    const Case cases[] = {
        {"writable program folder wins over the cache", true, "/c", "/h", "/usr/bin/"},
        {"XDG_CACHE_HOME first", false, "/c", "/h", "/c/purmok/"},
        {"trailing slashes dropped", false, "/c//", "/h", "/c/purmok/"},
        {"cache at the root", false, "/", "/h", "/purmok/"},
        {"empty XDG_CACHE_HOME is unset", false, "", "/h", "/h/.cache/purmok/"},
        {"relative XDG_CACHE_HOME is ignored", false, "cache", "/h", "/h/.cache/purmok/"},
        {"no XDG_CACHE_HOME: HOME", false, std::nullopt, "/home/u/", "/home/u/.cache/purmok/"},
        {"no cache known: program folder", false, std::nullopt, std::nullopt, "/usr/bin/"},
        {"relative HOME is no cache", false, std::nullopt, "home", "/usr/bin/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> env;
        // An empty optional leaves the variable out of the environment, while an optional holding
        // "" sets it to an empty value; the table has a row for each.
        if (c.xdgCacheHome) {
            env["XDG_CACHE_HOME"] = *c.xdgCacheHome;
        }
        if (c.home) {
            env["HOME"] = *c.home;
        }
        EXPECT_EQ(chooseScratchDir(program, writable(c.programWritable), environment(env)),
                  c.expected);
    }
}

TEST(ScratchDirTest, WriteCheckIsAskedAboutTheProgramFolder)
{
    std::string asked;
    chooseScratchDir(
        "/opt/purmok/bin/",
        [&asked](const std::string& dir) {
            asked = dir;
            return true;
        },
        environment({}));
    // The check overwrites `asked` on each call, so this also fails if the last question was about
    // some other folder.
    EXPECT_EQ(asked, "/opt/purmok/bin/");
}

TEST(ScratchDirTest, CreatesTheCacheFolderAndItsParentsPrivate)
{
    namespace fs = std::filesystem;
    TempDir home;
    const std::string dir =
        prepareScratchDir("/usr/bin/", allBut("/usr/bin/"), environment({{"HOME", home.path()}}));
    ASSERT_EQ(dir, home.file(".cache/purmok") + "/");
    EXPECT_TRUE(fs::is_directory(dir));
    // owner_all alone is mode 0700. The comparison is exact, so any right for the group or others
    // fails, on the parent folder as well as on the last one.
    EXPECT_EQ(fs::status(home.file(".cache")).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
    // A second start finds it in place.
    EXPECT_EQ(
        prepareScratchDir("/usr/bin/", allBut("/usr/bin/"), environment({{"HOME", home.path()}})),
        dir);
}

TEST(ScratchDirTest, WithoutACacheFolderAPrivateFolderInTheTemporaryFolder)
{
    namespace fs = std::filesystem;
    TempDir dir;
    TempDir temp;
    // A file where the cache folder's parent would be.
    {
        std::ofstream(dir.file("blocked")) << "x";
    }
    const std::string blocked = dir.file("blocked");
    const std::string privateDir = privateTempDir(environment({{"TMPDIR", temp.path()}}));
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // rest of the name is left open.
    EXPECT_EQ(privateDir.rfind(temp.path() + "purmok-", 0), 0u) << privateDir;
    struct Case
    {
        const char* what;
        std::map<std::string, std::string> env;
        WritableCheck writable;
    };
    // In the first case the cache home is a plain file, so no folder can be made below it, not
    // even by root. In the second the folder could be made, but the check says no to it. In the
    // third neither variable is set.
    const Case cases[] = {
        {"a cache folder that can't be made", {{"XDG_CACHE_HOME", blocked}}, allBut("/usr/bin/")},
        {"a cache folder that can't be written",
         {{"XDG_CACHE_HOME", dir.path()}},
         [&](const std::string& d) { return d != "/usr/bin/" && d != dir.file("purmok/"); }},
        {"no cache folder known", {}, allBut("/usr/bin/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> env = c.env;
        // TMPDIR is added in each case, so the fallback lands in this test's own folder and not in
        // the system's.
        env["TMPDIR"] = temp.path();
        // The folder is removed first so that each case has to make it itself; removing one that
        // isn't there is no error.
        fs::remove_all(privateDir);
        EXPECT_EQ(prepareScratchDir("/usr/bin/", c.writable, environment(env)), privateDir);
        EXPECT_EQ(fs::status(privateDir).permissions(), fs::perms::owner_all);
        // A second start takes the folder it made.
        EXPECT_EQ(prepareScratchDir("/usr/bin/", c.writable, environment(env)), privateDir);
    }
}

TEST(ScratchDirTest, APrivateFolderOthersCouldUseIsNotTaken)
{
    namespace fs = std::filesystem;
    TempDir temp;
    const EnvLookup env = environment({{"TMPDIR", temp.path()}});
    const std::string privateDir = privateTempDir(env);
    // The name without its trailing slash is needed to make a link or a plain file there, and to
    // remove the link rather than reach through it.
    const std::string folder = privateDir.substr(0, privateDir.size() - 1);
    fs::create_directory(temp.file("elsewhere"));
    // The four obstacles are a folder open to everybody, one open to the group only, a link to a
    // real folder, and a plain file. The permissions are set in a second step because the mode
    // given at creation is reduced by the file mode mask.
    const std::function<void()> makes[] = {
        [&] { fs::create_directory(folder), fs::permissions(folder, fs::perms::all); },
        [&] {
            fs::create_directory(folder),
                fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all);
        },
        [&] { fs::create_directory_symlink(temp.file("elsewhere"), folder); },
        [&] { std::ofstream(folder) << "x"; },
    };
    for (const auto& make : makes) {
        // remove_all deletes a link without following it, so "elsewhere" survives between the
        // rounds.
        fs::remove_all(folder);
        make();
        // Nothing else can be written: the program folder, whose first write reports it.
        EXPECT_EQ(prepareScratchDir("/usr/bin/", allBut("/usr/bin/"), env), "/usr/bin/");
    }
}

TEST(ScratchDirTest, PreviewsOfAnEditorInAReadOnlyFolderGoThroughTheCache)
{
    TempDir program;
    TempDir cache;
    test::FakePlayer player;
    test::RecordingMessages messages;
    test::ScriptedBuilders builders;
    // The document gets the folder already chosen, here "purmok/" below the cache, and builds both
    // of its file names from it.
    Document doc(player, messages,
                 prepareScratchDir(program.path(), allBut(program.path()),
                                   environment({{"XDG_CACHE_HOME", cache.path()}})),
                 builders);
    ASSERT_FALSE(doc.NewFile());
    doc.Play();
    const std::string scratch = cache.file("purmok/tmp.wav");
    EXPECT_EQ(doc.ScratchFileName(), scratch);
    EXPECT_EQ(doc.FileName(), cache.file("purmok/NewFile.wav"));
    // The count is asserted first because back() on an empty list is undefined.
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_EQ(player.played.back(), scratch);
    EXPECT_TRUE(std::filesystem::exists(scratch));
    // The program folder is really writable here and only the check says otherwise, so a write
    // that went past the chosen folder would succeed and show up.
    EXPECT_FALSE(std::filesystem::exists(program.file("tmp.wav")));
}

} // namespace
} // namespace purmok
