/*
 * Tests the file helpers against real folders, through what a caller can observe: return values,
 * file contents, folder listings and captured log lines. Reads give an optional, so a missing file
 * and an empty one stay distinct. Several write tests also compare the complete folder listing,
 * which exposes a stray temporary file. Cases that change process limits or privileges, race a
 * writer or need a dead process id use a child process. Checks made inside runInChild come back as
 * exit codes, which the parent then asserts on.
 */
#include "engine/io/files.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/io/tests/io_test_util.h"

using engine::Files;
using engine::Log;
using engine::LogLevel;

namespace {

// GoogleTest builds a new fixture object for each test, so each has its own dir_, and the log
// reset in SetUp keeps one test's errors out of another's counts.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { iotest::resetLog(); }
    iotest::TempDir dir_;
};

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // A null value unsets the variable for the scope. The old value is copied into a string
    // because the pointer from getenv may not survive the setenv or unsetenv that follows.
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // Empty optional means the variable was not set before, which the destructor restores with
    // unsetenv; a variable that was set to "" is put back as "".
    std::optional<std::string> old_;
};

TEST_F(FilesTest, PathsAreKeptAndThePersistentFolderIsCreated) {
    Files::setStreamingAssetsPath(dir_.file("assets/StreamingAssets"));
    EXPECT_EQ(Files::streamingAssetsPath(), dir_.file("assets/StreamingAssets"));
    EXPECT_FALSE(Files::exists(dir_.file("assets")));  // the read-only one is not created
    // None of data, deep and stunt-game exists yet, so setting the path has to create the whole
    // chain.
    Files::setPersistentDataPath(dir_.file("data/deep/stunt-game"));
    EXPECT_EQ(Files::persistentDataPath(), dir_.file("data/deep/stunt-game"));
    EXPECT_TRUE(Files::isDirectory(dir_.file("data/deep/stunt-game")));
    EXPECT_EQ(iotest::capturedCount(LogLevel::Error), 0);
}

TEST_F(FilesTest, DefaultPersistentFolderFollowsXdgDataHome) {
    {
        EnvVar xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(Files::defaultPersistentDataPath(), "/srv/data/stunt-game");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EnvVar home("HOME", "/home/player");
        EXPECT_EQ(Files::defaultPersistentDataPath(), "/home/player/.local/share/stunt-game");
    }
    {
        // An empty XDG_DATA_HOME counts as unset, so the path comes from HOME instead of becoming
        // "/stunt-game".
        EnvVar xdg("XDG_DATA_HOME", "");
        EnvVar home("HOME", "/home/player");
        EXPECT_EQ(Files::defaultPersistentDataPath(), "/home/player/.local/share/stunt-game");
    }
}

TEST_F(FilesTest, BytesAndTextRoundTrip) {
    std::vector<std::uint8_t> bytes;
    // The cast keeps the value modulo 256 (i = 20 gives 260, stored as 4). As 13 is odd, each run
    // of 256 steps covers every byte value, zero and newline included.
    for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 13));
    ASSERT_TRUE(Files::writeAllBytes(dir_.file("blob.bin"), bytes));
    EXPECT_EQ(Files::readAllBytes(dir_.file("blob.bin")), bytes);
    // The explicit length 9 keeps the zero byte and the "nul" after it; without it the string
    // would end at the zero, after 5 characters.
    ASSERT_TRUE(Files::writeAllText(dir_.file("t.txt"), std::string("line\n\0nul", 9)));
    EXPECT_EQ(Files::readAllText(dir_.file("t.txt")), std::string("line\n\0nul", 9));
    ASSERT_TRUE(Files::writeAllText(dir_.file("empty"), ""));
    EXPECT_EQ(Files::readAllText(dir_.file("empty")), std::string());
    EXPECT_EQ(Files::readAllBytes(dir_.file("empty")), std::vector<std::uint8_t>());
    // Replacing leaves no temporary file behind.
    ASSERT_TRUE(Files::writeAllText(dir_.file("t.txt"), "second"));
    EXPECT_EQ(Files::readAllText(dir_.file("t.txt")), "second");
    EXPECT_EQ(dir_.list(), (std::vector<std::string>{"blob.bin", "empty", "t.txt"}));
    EXPECT_EQ(iotest::capturedCount(LogLevel::Error), 0);
}

TEST_F(FilesTest, MissingFileReadsNulloptWithoutALogLine) {
    EXPECT_EQ(Files::readAllText(dir_.file("missing")), std::nullopt);
    EXPECT_EQ(Files::readAllBytes(dir_.file("missing")), std::nullopt);
    EXPECT_TRUE(Log::captured().empty());
}

TEST_F(FilesTest, UnreadablePathReadsNulloptWithAnError) {
    // The path is a folder: it exists but has no bytes to read, so unlike a missing file it must
    // log an error.
    EXPECT_EQ(Files::readAllText(dir_.path()), std::nullopt);
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, dir_.path()));
}

TEST_F(FilesTest, WriteOntoAFolderFailsAndLeavesItAndNoTemporary) {
    std::string target = dir_.file("target");
    ASSERT_TRUE(Files::createDirectories(target + "/inside"));
    EXPECT_FALSE(Files::writeAllText(target, "new"));
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, target));
    EXPECT_TRUE(Files::isDirectory(target + "/inside"));
    EXPECT_EQ(dir_.list(), std::vector<std::string>{"target"});
}

TEST_F(FilesTest, WriteIntoAMissingFolderFails) {
    EXPECT_FALSE(Files::writeAllText(dir_.file("no/such/file"), "x"));
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, dir_.file("no/such/file")));
}

// A write that runs out of room (the file-size limit stands in for a full disk) keeps the old file.
TEST_F(FilesTest, WriteThatRunsOutOfRoomKeepsTheOldContent) {
    std::string path = dir_.file("save.dat");
    ASSERT_TRUE(Files::writeAllText(path, "old content"));
    int status = iotest::runInChild([&] {
        // By default SIGXFSZ ends the process. Ignored, it lets the oversized write fail with an
        // error that writeAllText can report.
        signal(SIGXFSZ, SIG_IGN);
        // 64 KiB leaves room to begin the 1 MiB write but not to finish it. The limit applies to
        // the child alone.
        rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        if (Files::writeAllText(path, std::string(1024 * 1024, 'n'))) return 3;
        // The error is captured in the child's own memory, so it has to be checked here and not in
        // the parent.
        if (!iotest::capturedContains(LogLevel::Error, path)) return 4;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << iotest::describeStatus(status);
    EXPECT_EQ(Files::readAllText(path), "old content");
    EXPECT_EQ(dir_.list(), std::vector<std::string>{"save.dat"});
}

// A folder the writer may not write into: the temporary cannot be made, the old file stays.
// Root may write anywhere, so as root the child drops to user "nobody" first.
TEST_F(FilesTest, WriteIntoAnUnwritableFolderKeepsTheOldContent) {
    std::string folder = dir_.file("locked");
    std::string path = folder + "/save.dat";
    ASSERT_TRUE(Files::createDirectories(folder));
    ASSERT_TRUE(Files::writeAllText(path, "old content"));
    // The child may run as another user, who needs search permission on the parent folder to reach
    // the locked one.
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    int status = iotest::runInChild([&] {
        if (geteuid() == 0) {
            // The user id goes last: once it is dropped, the process may no longer change its
            // groups. Code 10 makes the parent skip the test.
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 10;
        }
        if (Files::writeAllText(path, "new content")) return 3;
        if (!iotest::capturedContains(LogLevel::Error, path)) return 4;
        return 0;
    });
    // Write permission returns before the skip and the assertions, since either can leave the test
    // early with the folder still locked.
    chmod(folder.c_str(), 0755);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 10) GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << iotest::describeStatus(status);
    EXPECT_EQ(Files::readAllText(path), "old content");
    EXPECT_EQ(iotest::TempDir::listOf(folder), std::vector<std::string>{"save.dat"});
}

// Readers racing a writer see the whole old or the whole new content, never a mix or a part.
TEST_F(FilesTest, ReadersNeverSeeAPartialWrite) {
    std::string path = dir_.file("race.dat");
    // Both contents have the same length and a single letter each, so a mix or a shortened read
    // equals neither.
    const std::string a(512 * 1024, 'a');
    const std::string b(512 * 1024, 'b');
    ASSERT_TRUE(Files::writeAllText(path, a));
    // A fork copies unwritten stdio output, which the child could otherwise print a second time.
    std::fflush(stdout);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Starts with b because the file already holds a, and loops until the parent kills it.
        for (int i = 0;; ++i) Files::writeAllText(path, i % 2 ? a : b);
    }
    int reads = 0;
    int bad = 0;
    for (; reads < 300; ++reads) {
        std::optional<std::string> got = Files::readAllText(path);
        // A failed read counts as bad too: the path must name a complete file at every moment of a
        // replacement.
        if (!got || (*got != a && *got != b)) ++bad;
    }
    // The kill can land in the middle of a write and leave a temporary, so this test does not
    // check the folder listing.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
}

TEST_F(FilesTest, AppendTextCreatesAndAppends) {
    std::string path = dir_.file("events.log");
    ASSERT_TRUE(Files::appendText(path, "one\n"));
    ASSERT_TRUE(Files::appendText(path, "two\n"));
    ASSERT_TRUE(Files::appendText(path, ""));
    EXPECT_EQ(Files::readAllText(path), "one\ntwo\n");
    EXPECT_FALSE(Files::appendText(dir_.file("no/such/events.log"), "x"));
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, "no/such/events.log"));
}

// What a killed run leaves of its atomic writes is removed, whichever file it was writing; the
// temporaries of a process still running, and names that only look alike, stay.
TEST_F(FilesTest, LeftoversOfInterruptedWritesAreRemovedWhateverTheirFile) {
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    int status = 0;
    // Reaping the child frees its process id; until then it would remain as a zombie that still
    // looks present.
    ASSERT_EQ(waitpid(dead, &status, 0), dead);
    const std::string gone = ".tmp-" + std::to_string(dead);
    const std::string ours = ".tmp-" + std::to_string(::getpid());
    const std::vector<std::string> leftovers = {"ad-timeline.jsonl" + gone, "analytics-events.log" + gone,
                                                "com.rampriders.quadbike.png" + gone, "state dump é.json" + gone};
    // In turn: a live process's temporary, a suffix without an id, an id with letters after it, a
    // suffix with no file name before it, and two ordinary names.
    const std::vector<std::string> kept = {"ad-timeline.jsonl" + ours, "ad-timeline.jsonl.tmp-", "notes.tmp-12ab",
                                           gone, "ad-timeline.jsonl", "prefs.sqlite-wal"};
    for (const std::string& name : leftovers) iotest::writeFile(dir_.file(name), "x");
    for (const std::string& name : kept) iotest::writeFile(dir_.file(name), "x");
    // A folder with a matching name is not a leftover write, so it stays and the count below
    // remains 4.
    ASSERT_TRUE(std::filesystem::create_directory(dir_.file("folder" + gone)));

    EXPECT_EQ(Files::removeLeftoverWrites(dir_.path()), 4);
    for (const std::string& name : leftovers) EXPECT_FALSE(iotest::fileExists(dir_.file(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(iotest::fileExists(dir_.file(name))) << name;
    EXPECT_TRUE(Files::isDirectory(dir_.file("folder" + gone)));
    EXPECT_TRUE(Log::contains("Removed 4 temporary file(s) left in " + dir_.path() + " by an interrupted write"));
    EXPECT_EQ(Files::removeLeftoverWrites(dir_.file("missing")), 0);
}

TEST_F(FilesTest, ExistsIsDirectoryCreateAndRemove) {
    std::string deep = dir_.file("a/b/c");
    EXPECT_FALSE(Files::exists(deep));
    EXPECT_TRUE(Files::createDirectories(deep));
    EXPECT_TRUE(Files::createDirectories(deep));  // already there
    EXPECT_TRUE(Files::exists(deep));
    EXPECT_TRUE(Files::isDirectory(deep));
    ASSERT_TRUE(Files::writeAllText(deep + "/f", "x"));
    EXPECT_TRUE(Files::exists(deep + "/f"));
    EXPECT_FALSE(Files::isDirectory(deep + "/f"));
    EXPECT_FALSE(Files::createDirectories(deep + "/f/g"));  // a file is in the way
    EXPECT_TRUE(Files::remove(deep + "/f"));
    EXPECT_FALSE(Files::exists(deep + "/f"));
    EXPECT_FALSE(Files::remove(deep + "/f"));
    // The folder is empty by now: f was removed and f/g was never created.
    EXPECT_TRUE(Files::remove(deep));  // an empty folder
    EXPECT_FALSE(Files::exists(deep));
}

}  // namespace
