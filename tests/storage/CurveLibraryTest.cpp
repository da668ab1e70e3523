// Curve files on the disk: save then open gives the same curve, a replaced file is replaced whole
// and keeps its permissions, unreadable and wrong files are reported, and the library folder.
#include "storage/CurveLibrary.h"

#include "base/Errors.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace purmok {
namespace {

namespace fs = std::filesystem;

// The levels are mirrored in the text "purmok-curve 1\n5\n0 12 99 50 7\n" that two tests below
// compare byte for byte, so a change here has to be made there too.
EditCurve sampleCurve()
{
    EditCurve curve;
    curve.PointCount = 5;
    const std::uint8_t levels[] = {0, 12, 99, 50, 7};
    std::copy(std::begin(levels), std::end(levels), curve.Points.begin());
    return curve;
}

// A file that can't be opened gives an empty string, the same as an empty file, so callers compare
// with text that isn't empty.
std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The names in `dir`, to see that no temporary file is left behind.
std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order, so the names are sorted to make the comparison
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CurveLibraryTest, SaveThenOpenGivesTheSameCurve)
{
    test::TempDir dir;
    const std::string path = dir.file("wobble.pcurve");
    const EditCurve curve = sampleCurve();
    writeCurveFile(path, curve);
    // The text is compared as bytes, not only read back: a format change made in both writer and
    // reader would still pass the round trip below, but not this line.
    EXPECT_EQ(contentOf(path), "purmok-curve 1\n5\n0 12 99 50 7\n");
    // A new file is made as any file is: rw-rw-rw- less the file mode mask.
    const mode_t mask = ::umask(022);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // umask returns the mask it replaces, and this file was written before the call, so its mode
    // is checked against that earlier mask.
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
    // This one is written while the mask is 022, which fixes the expected mode whatever mask the
    // tests were started with: 0666 less 022 is 0644.
    writeCurveFile(dir.file("second.pcurve"), curve);
    ::umask(mask);
    ASSERT_EQ(::stat(dir.file("second.pcurve").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // Removed so that the listing at the end can expect a single name.
    fs::remove(dir.file("second.pcurve"));
    const CurveTextOutcome read = readCurveFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.curve.PointCount, curve.PointCount);
    // Only the first five points are compared, because the file holds no more than PointCount
    // levels.
    EXPECT_TRUE(
        std::equal(curve.Points.begin(), curve.Points.begin() + 5, read.curve.Points.begin()));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"wobble.pcurve"});
}

TEST(CurveLibraryTest, ReplacingAFileKeepsItsPermissions)
{
    test::TempDir dir;
    const std::string path = dir.file("kept.pcurve");
    // The temporary stream is closed at the end of the statement, so "old" is on the disk before
    // the mode changes and the file is replaced.
    std::ofstream(path) << "old";
    // 0640 is not the 0644 that a new file gets under the common mask 022, so there a writer that
    // made a fresh file and forgot the old mode would be noticed.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    writeCurveFile(path, sampleCurve());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The wider mask 07777 also covers the set-user, set-group and sticky bits, which must stay
    // clear.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(contentOf(path), "purmok-curve 1\n5\n0 12 99 50 7\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"kept.pcurve"});
}

TEST(CurveLibraryTest, AFileThatCannotBeWrittenIsLeftAsItWas)
{
    test::TempDir dir;
    // A folder that does not exist: nothing is made.
    EXPECT_THROW(writeCurveFile(dir.file("no/such.pcurve"), sampleCurve()), IoError);
    EXPECT_TRUE(namesIn(dir.path()).empty());
    // The skip leaves the test at once, so it stands after the missing folder check, which holds
    // for root as well.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write a read-only file";
    }
    const std::string path = dir.file("locked.pcurve");
    std::ofstream(path) << "old";
    // The folder itself stays writable. Renaming a new file over this one needs only that, so the
    // writer has to respect the mode of the file it replaces.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    try {
        writeCurveFile(path, sampleCurve());
        // This failure doesn't end the test, so the content and the folder are still checked after
        // it.
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const IoError& e) {
        // The error must name the file the caller asked for, not a temporary one.
        EXPECT_EQ(e.path(), path);
    }
    EXPECT_EQ(contentOf(path), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"locked.pcurve"});
}

TEST(CurveLibraryTest, ReportsFilesThatAreMissingUnreadableOrNoCurve)
{
    test::TempDir dir;
    // Without a refusal this gives an empty optional, so comparing it with a kind fails as an
    // ordinary expectation instead of reading through an empty refusal.
    const auto kindOf = [](const CurveTextOutcome& read) {
        return read.refusal ? std::optional(read.refusal->kind) : std::nullopt;
    };
    CurveTextOutcome read = readCurveFile(dir.file("missing.pcurve"));
    EXPECT_EQ(kindOf(read), RefusalKind::OpenFailed);
    EXPECT_EQ(read.refusal->detail, "No such file or directory");

    // On Linux a folder can be opened for reading, so a successful open alone doesn't show that
    // there is a file to read.
    read = readCurveFile(dir.path());
    EXPECT_EQ(kindOf(read), RefusalKind::OpenFailed);

    // A pipe with no writer is refused at once, never waited on.
    const std::string pipe = dir.file("pipe.pcurve");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    read = readCurveFile(pipe);
    EXPECT_EQ(kindOf(read), RefusalKind::OpenFailed);
    EXPECT_EQ(read.refusal->detail, "not a regular file");

    const std::string wrong = dir.file("wrong.pcurve");
    std::ofstream(wrong) << "purmok-curve 1\n3\n0 1\n";
    read = readCurveFile(wrong);
    EXPECT_EQ(kindOf(read), RefusalKind::CountMismatch);
    EXPECT_EQ(read.refusal->line, 3);

    // A long file is refused as too long, from its first kMaxCurveTextBytes + 1 bytes.
    const std::string large = dir.file("large.wav");
    // These 1,048,576 bytes have no curve header either, so the expected kind also shows that the
    // length is judged before the content.
    std::ofstream(large) << std::string(1 << 20, 'x');
    read = readCurveFile(large);
    EXPECT_EQ(kindOf(read), RefusalKind::CurveTooLong);

    std::istringstream stream("purmok-curve 1\n2\n1 2\n");
    read = readCurveStream(stream);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.curve.Points[1], 2);
}

TEST(CurveLibraryTest, LibraryFolderFollowsTheDataHome)
{
    struct Case
    {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // An absolute data home wins, with its trailing slashes dropped. An empty, relative or unset
    // one falls back to the home folder, and without an absolute home the answer is an empty
    // string.
    const Case cases[] = {
        {"/data", "/home/u", "/data/purmok/curves/"},
        {"/data//", "/home/u", "/data/purmok/curves/"},
        {"relative/data", "/home/u", "/home/u/.local/share/purmok/curves/"},
        {"", "/home/u/", "/home/u/.local/share/purmok/curves/"},
        {nullptr, "/home/u", "/home/u/.local/share/purmok/curves/"},
        {nullptr, nullptr, ""},
        {nullptr, "home", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.dataHome ? c.dataHome : "(unset)") << ", "
                                        << (c.home ? c.home : "(unset)"));
        // Both names are in the map even when their value is null, so at() throws if the function
        // asks for any other variable.
        const std::map<std::string, const char*> env = {{"XDG_DATA_HOME", c.dataHome},
                                                        {"HOME", c.home}};
        EXPECT_EQ(curveLibraryDir([&env](const char* name) { return env.at(name); }), c.expected);
    }
}

} // namespace
} // namespace purmok
