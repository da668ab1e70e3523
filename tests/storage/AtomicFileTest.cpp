// The writer of files the user keeps: a file is replaced whole or not at all, through links, with
// its permissions, owner and group; a refused or failed write leaves it as it was and nothing
// beside it; what a killed writer left is removed by the next write.
#include "storage/AtomicFile.h"
#include "base/Errors.h"
#include "storage/WavFile.h"
#include "tests/support/FolderEvents.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace purmok {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::TempDir;

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// Writes `text` to `target` through the writer.
void writeThrough(const std::string& target, const std::string& text,
                  AtomicFile::Temporary kind = AtomicFile::Temporary::Unnamed,
                  AtomicFile::Flush flush = AtomicFile::Flush::BeforeReplacing)
{
    AtomicFile file(target, kind, flush);
    file.writeBytes(bytesOf(text));
    file.commit();
}

mode_t modeOf(const std::string& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

/// Runs `body` in a child process and returns its exit status, or 128 + the signal that ended
/// it. The child ends with 0 after `body`, or 3 when it threw IoError.
int inChild(const std::function<void()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            body();
        } catch (const IoError&) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class AtomicFileTest : public testing::Test
{
protected:
    AtomicFileTest() { m_umask = ::umask(022); }
    ~AtomicFileTest() override { ::umask(m_umask); }

    TempDir dir;
    std::string target = dir.file("out.wav");

private:
    mode_t m_umask;
};

TEST_F(AtomicFileTest, ReplacesTheFileWholeAndLeavesNothingBeside)
{
    for (const auto kind : {AtomicFile::Temporary::Unnamed, AtomicFile::Temporary::Named}) {
        SCOPED_TRACE(kind == AtomicFile::Temporary::Named ? "named" : "unnamed");
        writeThrough(target, "first");
        EXPECT_EQ(slurp(target), "first");
        EXPECT_EQ(modeOf(target), 0644u); // a new file: 0666 less the umask

        // By path, as the WAV writer and export libraries write.
        AtomicFile file(target, kind);
        EXPECT_EQ(slurp(target), "first"); // untouched until the commit
        const std::vector<std::uint8_t> samples{1, 2, 3};
        file.write([&] { writeWavFile(file.writePath(), pcmFormat(11025, 1), samples.data(), 3); });
        EXPECT_EQ(slurp(target), "first");
        file.commit();
        EXPECT_EQ(slurp(target).size(), 49u);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.wav"});
        fs::remove(target);
    }
}

TEST_F(AtomicFileTest, ANewFileTakesItsNameInOneStepAndAReplacedOneThroughItsTemporary)
{
    // What the folder sees: a new file is linked to its name, so nobody meets a temporary and the
    // folder changes once; a replacement goes through the temporary's name, as does every write
    // where the temporary is named from the start. Whether the bytes are flushed changes none of
    // it.
    using Kind = AtomicFile::Temporary;
    using Flush = AtomicFile::Flush;
    const std::vector<std::string> throughTemporary{"+.out.wav.purmok-save", ">out.wav"};
    struct Case
    {
        const char* what;
        Kind kind;
        Flush flush;
        bool replacing;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"new, unnamed", Kind::Unnamed, Flush::BeforeReplacing, false, {"+out.wav"}},
        {"new, unnamed, not flushed", Kind::Unnamed, Flush::Never, false, {"+out.wav"}},
        {"replaced, unnamed", Kind::Unnamed, Flush::BeforeReplacing, true, throughTemporary},
        {"replaced, not flushed", Kind::Unnamed, Flush::Never, true, throughTemporary},
        {"new, named", Kind::Named, Flush::BeforeReplacing, false, throughTemporary},
        {"replaced, named", Kind::Named, Flush::Never, true, throughTemporary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(target);
        if (c.replacing) {
            put(target, "old");
        }
        test::FolderEvents events(dir.path());
        writeThrough(target, c.what, c.kind, c.flush);
        EXPECT_EQ(events.seen(), c.seen);
        EXPECT_EQ(slurp(target), c.what);
        EXPECT_EQ(modeOf(target), 0644u);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.wav"});
    }

    // A file that appears at the new target's name while the temporary is written is replaced,
    // as a file that was there from the start.
    fs::remove(target);
    AtomicFile late(target);
    late.writeBytes(bytesOf("late"));
    put(target, "meanwhile");
    late.commit();
    EXPECT_EQ(slurp(target), "late");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.wav"});
}

TEST_F(AtomicFileTest, KeepsThePermissionsOwnerAndGroupOfTheReplacedFile)
{
    for (const mode_t mode : {0600u, 0640u, 0604u, 0666u, 0750u, 02770u}) {
        SCOPED_TRACE(mode);
        put(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        writeThrough(target, "new");
        EXPECT_EQ(slurp(target), "new");
        EXPECT_EQ(modeOf(target), mode);
    }
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another owner; the bits were checked";
    }
    // Root may set them: the replaced file's owner and group stay.
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    writeThrough(target, "newer");
    struct stat info
    {
    };
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicFileTest, WritesThroughLinksToTheFileTheyName)
{
    fs::create_directory(dir.file("real"));
    const std::string real = dir.file("real/take.wav");
    struct Case
    {
        const char* what;
        std::string link;     ///< the target given to the writer
        std::string linkText; ///< what the link says
        bool realExists;
    };
    const Case cases[] = {
        {"absolute link", dir.file("abs.wav"), real, true},
        {"relative link", dir.file("rel.wav"), "real/take.wav", true},
        {"link to a link", dir.file("chain.wav"), "rel.wav", true},
        {"link to a file not there yet", dir.file("new.wav"), "real/take.wav", false},
    };
    fs::create_symlink(real, dir.file("abs.wav"));
    fs::create_symlink("real/take.wav", dir.file("rel.wav"));
    fs::create_symlink("rel.wav", dir.file("chain.wav"));
    fs::create_symlink("real/take.wav", dir.file("new.wav"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(real);
        if (c.realExists) {
            put(real, "old");
            ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
        }
        writeThrough(c.link, c.what);
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link).string(), c.linkText);
        EXPECT_EQ(slurp(real), c.what);
        EXPECT_EQ(modeOf(real), c.realExists ? 0600u : 0644u);
        EXPECT_EQ(namesIn(dir.file("real")), std::set<std::string>{"take.wav"});
    }
    EXPECT_EQ(namesIn(dir.path()),
              (std::set<std::string>{"real", "abs.wav", "rel.wav", "chain.wav", "new.wav"}));
}

TEST_F(AtomicFileTest, AFailureNamesTheTargetAndLeavesItAsItWas)
{
    fs::create_directory(dir.file("folder.wav"));
    fs::create_symlink("loop-b.wav", dir.file("loop-a.wav"));
    fs::create_symlink("loop-a.wav", dir.file("loop-b.wav"));
    struct Case
    {
        const char* what;
        std::string target;
        std::string reason;
    };
    const Case cases[] = {
        {"a missing folder", dir.file("none/out.wav"), "No such file or directory"},
        {"a folder in place of the file", dir.file("folder.wav"), "Is a directory"},
        {"links in a loop", dir.file("loop-a.wav"), "Too many levels of symbolic links"},
        {"an empty name", "", "No such file or directory"},
    };
    const std::set<std::string> before = namesIn(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            writeThrough(c.target, "new");
            ADD_FAILURE() << "written";
        } catch (const IoError& e) {
            EXPECT_EQ(e.path(), c.target);
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(std::string(e.what()),
                      c.target + "\r\rファイルの書き込みに失敗しました。 (" + c.reason + ")");
        }
        EXPECT_EQ(namesIn(dir.path()), before);
    }
    EXPECT_TRUE(fs::is_directory(dir.file("folder.wav")));

    // A device that is always full takes the bytes as a stream and reports the failure.
    try {
        writeThrough("/dev/full", "new");
        ADD_FAILURE() << "written";
    } catch (const IoError& e) {
        EXPECT_EQ(e.reason(), "No space left on device");
    }

    // An error of a writer that takes a path names the target, not the temporary's path.
    put(target, "old");
    AtomicFile file(target);
    try {
        file.write([&] { throw IoError::writeFailed(file.writePath(), "Disk quota exceeded"); });
        ADD_FAILURE() << "written";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), target);
        EXPECT_EQ(e.reason(), "Disk quota exceeded");
    }
}

TEST_F(AtomicFileTest, AFolderInPlaceOfTheTemporaryFailsTheWrite)
{
    put(target, "old");
    fs::create_directory(AtomicFile::temporaryNameFor(target));
    for (const auto kind : {AtomicFile::Temporary::Unnamed, AtomicFile::Temporary::Named}) {
        SCOPED_TRACE(kind == AtomicFile::Temporary::Named ? "named" : "unnamed");
        try {
            writeThrough(target, "new", kind);
            ADD_FAILURE() << "written";
        } catch (const IoError& e) {
            EXPECT_EQ(e.reason(), "Is a directory");
        }
        EXPECT_EQ(slurp(target), "old");
        EXPECT_TRUE(fs::is_directory(AtomicFile::temporaryNameFor(target)));
        EXPECT_EQ(namesIn(dir.path()).size(), 2u);
    }
}

TEST_F(AtomicFileTest, AFullFileSystemLeavesTheOldFile)
{
    put(target, "old");
    // Past the file size limit a write fails (EFBIG) as on a full device: in a child process,
    // so that the limit and the ignored signal stay there.
    const int status = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        writeThrough(target, std::string(100000, 'x'));
    });
    EXPECT_EQ(status, 3);
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.wav"});
}

TEST_F(AtomicFileTest, AKilledWriterLeavesTheOldFileAndTheNextWriteRemovesItsTemporary)
{
    put(target, "old");
    const std::string leftover = AtomicFile::temporaryNameFor(target);
    EXPECT_EQ(leftover, dir.file(".out.wav.purmok-save"));

    // Killed after writing, before the commit: an unnamed temporary goes with the process.
    const auto killedAfterWriting = [&](AtomicFile::Temporary kind) {
        return inChild([&] {
            AtomicFile file(target, kind);
            file.writeBytes(bytesOf(std::string(50000, 'n')));
            ::raise(SIGKILL);
        });
    };
    EXPECT_EQ(killedAfterWriting(AtomicFile::Temporary::Unnamed), 128 + SIGKILL);
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.wav"});
    // Nor does a new file appear, or anything beside it.
    const std::string fresh = dir.file("fresh.wav");
    EXPECT_EQ(inChild([&] {
                  AtomicFile file(fresh, AtomicFile::Temporary::Unnamed, AtomicFile::Flush::Never);
                  file.writeBytes(bytesOf(std::string(50000, 'n')));
                  ::raise(SIGKILL);
              }),
              128 + SIGKILL);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.wav"});

    // What a kill between linking and renaming leaves, and a named temporary killed while it
    // was written: the next write of either kind removes it.
    for (const auto kind : {AtomicFile::Temporary::Unnamed, AtomicFile::Temporary::Named}) {
        SCOPED_TRACE(kind == AtomicFile::Temporary::Named ? "next write named" : "next unnamed");
        put(leftover, std::string(50000, 'n'));
        writeThrough(target, "new", kind);
        EXPECT_EQ(slurp(target), "new");
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.wav"});

        EXPECT_EQ(killedAfterWriting(AtomicFile::Temporary::Named), 128 + SIGKILL);
        EXPECT_EQ(slurp(target), "new");
        EXPECT_TRUE(fs::exists(leftover));
        writeThrough(target, "newer", kind);
        EXPECT_EQ(slurp(target), "newer");
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.wav"});
    }

    // A name too long for the temporary's name still has one of its own.
    const std::string longName = dir.file(std::string(250, 'l') + ".wav");
    EXPECT_EQ(fs::path(AtomicFile::temporaryNameFor(longName)).filename().string().size(),
              std::string(".0123456789abcdef.purmok-save").size());
    writeThrough(longName, "long");
    EXPECT_EQ(slurp(longName), "long");
}

TEST_F(AtomicFileTest, ALiveWritersTemporaryIsNotTakenForALeftover)
{
    // Two writers of one target: the second waits for the first to finish instead of removing
    // its temporary, and both commits succeed in their order.
    put(target, "old");
    AtomicFile first(target, AtomicFile::Temporary::Named);
    first.writeBytes(bytesOf("first"));
    std::atomic<pid_t> secondThread{0};
    std::atomic<bool> secondDone{false};
    std::thread second([&] {
        secondThread = ::gettid();
        writeThrough(target, "second", AtomicFile::Temporary::Named);
        secondDone = true;
    });
    // Until the second writer sleeps on the first one's lock (state S in its stat line).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const pid_t tid = secondThread;
        const std::string stat =
            tid == 0 ? "" : slurp("/proc/self/task/" + std::to_string(tid) + "/stat");
        const std::size_t close = stat.rfind(')');
        if ((close != std::string::npos && stat.compare(close, 3, ") S") == 0) ||
            std::chrono::steady_clock::now() > until) {
            break;
        }
        std::this_thread::yield();
    }
    EXPECT_FALSE(secondDone);
    EXPECT_NO_THROW(first.commit());
    second.join();
    EXPECT_EQ(slurp(target), "second");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.wav"});
}

// A file the user may not write, for the user who runs the program: root may write every file,
// so as root ctest runs this case once more as nobody (purmok_document_unprivileged_tests).
TEST_F(AtomicFileTest, AProtectedFileIsRefusedAndStaysAsItWas)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write every file; ctest runs this case as nobody through setpriv";
    }
    put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    fs::create_symlink("out.wav", dir.file("link.wav"));
    for (const std::string& given : {target, dir.file("link.wav")}) {
        SCOPED_TRACE(given);
        try {
            writeThrough(given, "new");
            ADD_FAILURE() << "written";
        } catch (const IoError& e) {
            EXPECT_EQ(e.path(), given);
            EXPECT_EQ(e.reason(), "Permission denied");
        }
        EXPECT_EQ(slurp(target), "old");
        EXPECT_EQ(modeOf(target), 0444u);
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"out.wav", "link.wav"}));
    }
}

} // namespace
} // namespace purmok
