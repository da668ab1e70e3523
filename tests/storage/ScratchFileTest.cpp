// Each running editor has its own scratch file: the first keeps "tmp.wav", one started beside it
// takes another name, and two editors in one folder each hear their own sound.
#include "storage/ScratchFile.h"
#include "document/Document.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedBuilders.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace purmok {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(ScratchFileTest, EachEditorClaimsItsOwnNameAndGivesItUpAtTheEnd)
{
    TempDir dir;
    auto first = std::make_unique<ScratchFile>(dir.path());
    auto second = std::make_unique<ScratchFile>(dir.path());
    std::optional<ScratchFile> third(dir.path());
    EXPECT_EQ(first->name(), "tmp.wav");
    EXPECT_EQ(second->name(), "tmp-2.wav");
    EXPECT_EQ(third->name(), "tmp-3.wav");

    // The second ends: its file goes, and the next editor takes its name again.
    second.reset();
    EXPECT_FALSE(fs::exists(dir.file("tmp-2.wav")));
    EXPECT_EQ(ScratchFile(dir.path()).name(), "tmp-2.wav");

    // The first ends: "tmp.wav" stays in place, and is the next editor's.
    first.reset();
    EXPECT_TRUE(fs::exists(dir.file("tmp.wav")));
    EXPECT_EQ(ScratchFile(dir.path()).name(), "tmp.wav");
    third.reset();
    EXPECT_FALSE(fs::exists(dir.file("tmp-3.wav")));
}

TEST(ScratchFileTest, AnEditorInAnotherProcessHoldsItsName)
{
    TempDir dir;
    int ready[2];
    int finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        const ScratchFile held(dir.path());
        char c = held.name() == "tmp.wav" ? 'y' : 'n';
        [[maybe_unused]] const ssize_t told = ::write(ready[1], &c, 1);
        [[maybe_unused]] const ssize_t waited = ::read(finish[0], &c, 1);
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(ScratchFile(dir.path()).name(), "tmp-2.wav");
    const char go = 'x';
    ASSERT_EQ(::write(finish[1], &go, 1), 1);
    ::waitpid(other, nullptr, 0);
    // Its lock ended with it.
    EXPECT_EQ(ScratchFile(dir.path()).name(), "tmp.wav");
    for (const int fd : {ready[0], ready[1], finish[0], finish[1]}) {
        ::close(fd);
    }
}

TEST(ScratchFileTest, TwoEditorsInOneFolderHearTheirOwnSounds)
{
    TempDir dir;
    const ScratchFile scratchA(dir.path());
    const ScratchFile scratchB(dir.path());
    test::FakePlayer playerA;
    test::FakePlayer playerB;
    test::RecordingMessages messages;
    test::ScriptedBuilders builders;
    Document a(playerA, messages, dir.path(), builders, scratchA.name());
    Document b(playerB, messages, dir.path(), builders, scratchB.name());
    ASSERT_FALSE(a.NewFile()); // one second
    b.setLengthPosition(20);
    ASSERT_FALSE(b.NewFile()); // two seconds
    a.Play();
    b.Play();
    a.Play(); // a replay: the file is not written again
    ASSERT_EQ(playerA.playedBytes.size(), 2u);
    EXPECT_EQ(playerA.playedBytes[1], playerA.playedBytes[0]);
    EXPECT_EQ(playerA.playedBytes[1].size(), 46u + 11025u);
    EXPECT_EQ(playerB.playedBytes.back().size(), 46u + 22050u);
    EXPECT_NE(a.ScratchFileName(), b.ScratchFileName());
}

} // namespace
} // namespace purmok
