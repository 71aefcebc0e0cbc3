/*
 * Tests a typed key/value store with static calls that keeps its data in memory until open() ties
 * it to an SQLite file. The usual path is to open, write through the typed setters, close and open
 * again, then compare what the file gives back. Further tests kill a writing process, damage or
 * replace the database file, or limit its size, and check what survives and what is logged. Since
 * the store and the captured log belong to the process, the fixture resets both before each test,
 * and cases that need a kill or a resource limit run in a child process.
 */
#include "engine/io/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <climits>
#include <limits>

#include "engine/io/tests/io_test_util.h"

using engine::Log;
using engine::LogLevel;
using engine::Prefs;

namespace {

// Each test starts with a closed store and a path in its own temporary folder. TearDown closes the
// store before dir_ is destroyed, as gtest runs TearDown ahead of the fixture's destructor.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        iotest::resetLog();
        Prefs::close();
        path_ = dir_.file("prefs.sqlite");
    }
    void TearDown() override { Prefs::close(); }
    // Closing first makes later reads come from the file rather than from values still held in
    // memory. A failed ASSERT here returns from this helper only, so the calling test keeps
    // running.
    void reopen() {
        Prefs::close();
        ASSERT_TRUE(Prefs::open(path_));
    }

    iotest::TempDir dir_;
    std::string path_;
};

// The type rule, for every stored type against every read type: the same type reads the value,
// another type reads the default.
enum class T { Int, Float, String };
// The values must match the ones expectReads compares with. 2.5 has an exact binary form, so the
// float can be compared with plain equality.
void storeAs(T type, const std::string& key) {
    switch (type) {
        case T::Int: Prefs::setInt(key, 17); break;
        case T::Float: Prefs::setFloat(key, 2.5f); break;
        case T::String: Prefs::setString(key, "text"); break;
    }
}
// Each getter is called with an explicit default and without one. The explicit defaults (-1, -1.0,
// "dflt") differ from both the stored values and the built-in defaults, so a wrong type match
// shows up. For a key stored as Int, getInt gives 17 while getFloat gives -1.0 and then 0.0.
void expectReads(T stored, const std::string& key) {
    SCOPED_TRACE("stored as " + std::to_string(static_cast<int>(stored)));
    EXPECT_TRUE(Prefs::hasKey(key));
    EXPECT_EQ(Prefs::getInt(key, -1), stored == T::Int ? 17 : -1);
    EXPECT_EQ(Prefs::getInt(key), stored == T::Int ? 17 : 0);
    EXPECT_EQ(Prefs::getFloat(key, -1.0f), stored == T::Float ? 2.5f : -1.0f);
    EXPECT_EQ(Prefs::getFloat(key), stored == T::Float ? 2.5f : 0.0f);
    EXPECT_EQ(Prefs::getString(key, "dflt"), stored == T::String ? "text" : "dflt");
    EXPECT_EQ(Prefs::getString(key), stored == T::String ? "text" : "");
}

TEST_F(PrefsTest, TypeRuleTableInMemoryOnDiskAndAfterReopen) {
    // No open() has happened yet, so this first round runs on the memory store alone.
    for (T t : {T::Int, T::Float, T::String}) storeAs(t, "key" + std::to_string(static_cast<int>(t)));
    for (T t : {T::Int, T::Float, T::String}) expectReads(t, "key" + std::to_string(static_cast<int>(t)));
    Prefs::close();

    ASSERT_TRUE(Prefs::open(path_));
    for (T t : {T::Int, T::Float, T::String}) storeAs(t, "key" + std::to_string(static_cast<int>(t)));
    for (T t : {T::Int, T::Float, T::String}) expectReads(t, "key" + std::to_string(static_cast<int>(t)));
    reopen();
    for (T t : {T::Int, T::Float, T::String}) expectReads(t, "key" + std::to_string(static_cast<int>(t)));
    EXPECT_EQ(iotest::capturedCount(LogLevel::Error), 0);
}

TEST_F(PrefsTest, AbsentKeysReadTheDefaults) {
    ASSERT_TRUE(Prefs::open(path_));
    EXPECT_FALSE(Prefs::hasKey("missing"));
    EXPECT_EQ(Prefs::getInt("missing"), 0);
    EXPECT_EQ(Prefs::getInt("missing", 5), 5);
    EXPECT_EQ(Prefs::getFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::getFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::getString("missing"), "");
    EXPECT_EQ(Prefs::getString("missing", "x"), "x");
    EXPECT_FALSE(Prefs::hasKey("missing"));  // reads do not create keys
    EXPECT_TRUE(Prefs::all().empty());
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheKey) {
    ASSERT_TRUE(Prefs::open(path_));
    // Covers all nine ordered pairs, including a type followed by itself.
    for (T first : {T::Int, T::Float, T::String}) {
        for (T second : {T::Int, T::Float, T::String}) {
            // Without this, the key left by the previous pair would still be there when the next
            // one starts.
            Prefs::deleteAll();
            storeAs(first, "k");
            storeAs(second, "k");
            expectReads(second, "k");
            reopen();
            expectReads(second, "k");
            // A change of type must leave one entry, not a second one beside the old type.
            ASSERT_EQ(Prefs::all().size(), 1u);
            EXPECT_EQ(static_cast<int>(Prefs::all()[0].type), static_cast<int>(second));
        }
    }
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
    ASSERT_TRUE(Prefs::open(path_));
    Prefs::setInt("a", 1);
    Prefs::setFloat("b", 2.0f);
    Prefs::setString("c", "3");
    Prefs::deleteKey("b");
    // Deleting an absent key is accepted quietly; the error count at the end of the test covers
    // it.
    Prefs::deleteKey("never there");
    EXPECT_FALSE(Prefs::hasKey("b"));
    EXPECT_EQ(Prefs::getFloat("b", 9.0f), 9.0f);
    reopen();
    EXPECT_TRUE(Prefs::hasKey("a"));
    EXPECT_FALSE(Prefs::hasKey("b"));
    EXPECT_TRUE(Prefs::hasKey("c"));
    Prefs::deleteAll();
    EXPECT_TRUE(Prefs::all().empty());
    reopen();
    EXPECT_TRUE(Prefs::all().empty());
    Prefs::setInt("a", 4);  // usable after deleteAll
    reopen();
    EXPECT_EQ(Prefs::getInt("a"), 4);
    EXPECT_EQ(iotest::capturedCount(LogLevel::Error), 0);
}

TEST_F(PrefsTest, ValuesSurviveReopenExactly) {
    ASSERT_TRUE(Prefs::open(path_));
    // The length is passed because building from a plain char pointer would stop at the NUL and
    // keep only "a".
    const std::string withNul("a\0b", 3);
    // This key comes back intact only if it is handled as data and not pasted into an SQL
    // statement.
    const std::string sqlKey = "'); DROP TABLE prefs; --";
    Prefs::setInt("int.max", INT_MAX);
    Prefs::setInt("int.min", INT_MIN);
    Prefs::setFloat("float.small", 1e-30f);
    Prefs::setFloat("float.third", 1.0f / 3.0f);
    Prefs::setFloat("float.inf", std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a double into NULL, so a plain numeric column would not return
    // it.
    Prefs::setFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::setFloat("float.negzero", -0.0f);
    Prefs::setString("string.empty", "");
    Prefs::setString("string.nul", withNul);
    Prefs::setString("string.utf8", "Fahrzeug \xE2\x80\x94 \xE8\xBB\x8A");
    Prefs::setString(sqlKey, "value with 'quotes' and \"doubles\"");
    // The empty string is a valid key, distinct from a missing one.
    Prefs::setInt("", 7);
    reopen();
    EXPECT_EQ(Prefs::getInt("int.max"), INT_MAX);
    EXPECT_EQ(Prefs::getInt("int.min"), INT_MIN);
    EXPECT_EQ(Prefs::getFloat("float.small"), 1e-30f);
    EXPECT_EQ(Prefs::getFloat("float.third"), 1.0f / 3.0f);
    EXPECT_EQ(Prefs::getFloat("float.inf"), std::numeric_limits<float>::infinity());
    // NaN compares unequal to itself, hence isnan. The default of 1.0 would fail the check if the
    // key were lost.
    EXPECT_TRUE(std::isnan(Prefs::getFloat("float.nan", 1.0f)));
    // -0.0 == 0.0 is true, so only the sign bit can show that the sign was kept.
    EXPECT_TRUE(std::signbit(Prefs::getFloat("float.negzero", 1.0f)));
    EXPECT_TRUE(Prefs::hasKey("string.empty"));
    EXPECT_EQ(Prefs::getString("string.empty", "dflt"), "");
    EXPECT_EQ(Prefs::getString("string.nul"), withNul);
    EXPECT_EQ(Prefs::getString("string.utf8"), "Fahrzeug \xE2\x80\x94 \xE8\xBB\x8A");
    EXPECT_EQ(Prefs::getString(sqlKey), "value with 'quotes' and \"doubles\"");
    EXPECT_EQ(Prefs::getInt(""), 7);
    // Two ints, five floats and four strings, plus the int under the empty key, make 12.
    EXPECT_EQ(Prefs::all().size(), 12u);
}

TEST_F(PrefsTest, AllListsEntriesInKeyOrder) {
    ASSERT_TRUE(Prefs::open(path_));
    Prefs::setString("zeta", "z");
    Prefs::setInt("alpha", 1);
    Prefs::setFloat("mid", 0.5f);
    // The first pass reads the store that made the writes and the second reads it after a reopen.
    // The keys were set as zeta, alpha, mid, so insertion order would fail both passes.
    for (int pass = 0; pass < 2; ++pass) {
        auto all = Prefs::all();
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].key, "alpha");
        EXPECT_EQ(all[0].type, Prefs::Type::Int);
        EXPECT_EQ(all[0].intValue, 1);
        EXPECT_EQ(all[1].key, "mid");
        EXPECT_EQ(all[1].type, Prefs::Type::Float);
        EXPECT_EQ(all[1].floatValue, 0.5f);
        EXPECT_EQ(all[2].key, "zeta");
        EXPECT_EQ(all[2].type, Prefs::Type::String);
        EXPECT_EQ(all[2].stringValue, "z");
        reopen();
    }
}

TEST_F(PrefsTest, WithoutOpenTheStoreLivesInMemory) {
    Prefs::setInt("volatile", 3);
    EXPECT_EQ(Prefs::getInt("volatile"), 3);
    Prefs::save();
    // save() without an open file must not create one in the folder.
    EXPECT_TRUE(dir_.list().empty());
    Prefs::close();  // close forgets the memory store
    EXPECT_FALSE(Prefs::hasKey("volatile"));
    ASSERT_TRUE(Prefs::open(path_));
    EXPECT_FALSE(Prefs::hasKey("volatile"));
}

TEST_F(PrefsTest, OneTableInWalModeWithTheTypeOfEachKey) {
    ASSERT_TRUE(Prefs::open(path_));
    Prefs::setInt("i", 1);
    Prefs::setFloat("f", 1.5f);
    Prefs::setString("s", "x");

    sqlite3* db = nullptr;
    // A second, read-only connection looks at the file while the store still has it open, so it
    // sees what was committed and not what the store holds in memory.
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Flattens a result into one string, with '|' between columns and ';' after each row, so two
    // rows of two columns read "a|b;c|d;". It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value. If the prepare fails, st stays null and the loop is skipped.
    auto query = [&](const char* sql) {
        std::string out;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                if (c) out.push_back('|');
                out.append(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
            out += ";";
        }
        sqlite3_finalize(st);
        return out;
    };
    // WAL mode is recorded in the database file, so this separate connection reports it too.
    EXPECT_EQ(query("PRAGMA journal_mode"), "wal;");
    EXPECT_EQ(query("SELECT name FROM sqlite_master WHERE type = 'table'"), "prefs;");
    EXPECT_EQ(query("SELECT key, type, value FROM prefs ORDER BY key"), "f|float|1.5;i|int|1;s|string|x;");
    sqlite3_close(db);
}

// The value is in the file when setX returns: a process killed right after loses nothing.
TEST_F(PrefsTest, WritesSurviveSigkillRightAfterTheCall) {
    int status = iotest::runInChild([&] {
        if (!Prefs::open(path_)) return 1;
        Prefs::setInt("coins", 1234);
        Prefs::setFloat("volume", 0.75f);
        Prefs::setString("name", "driver");
        Prefs::setInt("coins", 1235);
        // SIGKILL cannot be caught, so no destructor, exit handler or close() gets a chance to
        // flush data. The return below is reached only if the signal did not end the process.
        raise(SIGKILL);
        return 2;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << iotest::describeStatus(status);
    ASSERT_TRUE(Prefs::open(path_));
    // The second write to the same key must win, not the 1234 before it.
    EXPECT_EQ(Prefs::getInt("coins"), 1235);
    EXPECT_EQ(Prefs::getFloat("volume"), 0.75f);
    EXPECT_EQ(Prefs::getString("name"), "driver");
    EXPECT_EQ(iotest::capturedCount(LogLevel::Error), 0);
}

// Killed by another process at a moment it does not choose: every acknowledged write is there.
TEST_F(PrefsTest, AcknowledgedWritesSurviveSigkillFromOutside) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(stdout);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        if (!Prefs::open(path_)) _exit(1);
        // The loop runs until the kill or an error. The number goes into the pipe after both
        // setters have returned, so each number the parent reads stands for two finished writes.
        // _exit leaves without running the parent's gtest code or exit handlers in the child.
        for (int i = 1;; ++i) {
            Prefs::setInt("counter", i);
            Prefs::setString("counter.text", std::to_string(i));
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
        }
    }
    // With the parent's copy of the write end closed, read() returns 0 if the child dies early and
    // the assertion fails. Left open, it would block the test forever.
    close(fds[1]);
    int last = 0;
    // Waits for 40 acknowledgements, so last ends at 40 and the child is killed in the middle of
    // its writing.
    for (int got = 0; got < 40; ++got) {
        int v = 0;
        ASSERT_EQ(read(fds[0], &v, sizeof v), static_cast<ssize_t>(sizeof v));
        last = v;
    }
    kill(pid, SIGKILL);
    int status = 0;
    // Reaping the child first ensures it is gone, along with its file locks, before the parent
    // opens the same database.
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << iotest::describeStatus(status);
    ASSERT_TRUE(Prefs::open(path_));
    int counter = Prefs::getInt("counter");
    // The child may have run ahead of what the parent read: with last at 40, a counter of 57 is
    // fine, but 39 would mean a lost write.
    EXPECT_GE(counter, last);
    // The two keys are written one after the other: the text is the counter or one behind.
    int text = std::stoi(Prefs::getString("counter.text", "0"));
    EXPECT_TRUE(text == counter || text == counter - 1) << counter << " vs " << text;
}

// Checks that the rejected file was kept byte for byte under its new name and that the error log
// names both paths. The log check needs a capture that holds no earlier error about the same path.
void expectMovedAside(const std::string& path, const std::string& aside, const std::string& original) {
    EXPECT_EQ(iotest::readFile(aside), original);
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, path)) << "no error line naming the file";
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, aside)) << "no error line naming " << aside;
}

TEST_F(PrefsTest, GarbageFileIsMovedAsideAndTheStoreStartsEmpty) {
    std::string garbage;
    // A fixed pattern that starts with bytes 13 and 252, so it cannot pass for SQLite's text
    // header, and each run sees the same file.
    for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 7919 + 13) & 0xff);
    iotest::writeFile(path_, garbage);
    EXPECT_TRUE(Prefs::open(path_));
    expectMovedAside(path_, path_ + ".corrupt-1", garbage);
    EXPECT_TRUE(Prefs::all().empty());
    Prefs::setInt("fresh", 1);
    reopen();
    EXPECT_EQ(Prefs::getInt("fresh"), 1);
}

TEST_F(PrefsTest, TextFileIsMovedAsideWithTheNextFreeNumber) {
    // With number 1 taken, the store has to pick 2 and leave the older copy as it is.
    iotest::writeFile(path_ + ".corrupt-1", "an older one");
    iotest::writeFile(path_, "this is not a database, just some text\n");
    EXPECT_TRUE(Prefs::open(path_));
    expectMovedAside(path_, path_ + ".corrupt-2", "this is not a database, just some text\n");
    EXPECT_EQ(iotest::readFile(path_ + ".corrupt-1"), "an older one");
    Prefs::setString("k", "v");
    reopen();
    EXPECT_EQ(Prefs::getString("k"), "v");
}

// A real database whose pages were overwritten: SQLite's header is fine, the content is not.
TEST_F(PrefsTest, DamagedPagesAreDetectedAndMovedAside) {
    ASSERT_TRUE(Prefs::open(path_));
    // 200 values of 300 characters come to 60000 bytes, well above the 16384 the size check below
    // asks for.
    for (int i = 0; i < 200; ++i) Prefs::setString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    Prefs::close();  // checkpoints the WAL into the file
    std::string bytes = iotest::readFile(path_);
    ASSERT_GT(bytes.size(), 4096u * 4);
    // The first 4096 bytes stay as they were and the file keeps its length, so neither the header
    // nor the size gives the damage away.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 & 0xff);
    iotest::writeFile(path_, bytes);
    // Drops earlier log lines so that the error checks see only what the next open() reports.
    Log::clearCaptured();

    EXPECT_TRUE(Prefs::open(path_));
    expectMovedAside(path_, path_ + ".corrupt-1", bytes);
    EXPECT_TRUE(Prefs::all().empty());
    Prefs::setInt("after", 2);
    reopen();
    EXPECT_EQ(Prefs::getInt("after"), 2);
}

TEST_F(PrefsTest, TruncatedDatabaseIsMovedAside) {
    ASSERT_TRUE(Prefs::open(path_));
    for (int i = 0; i < 200; ++i) Prefs::setString("key" + std::to_string(i), std::string(300, 'x'));
    Prefs::close();
    std::string bytes = iotest::readFile(path_);
    // Cuts off nearly half the file at an offset that is not a page boundary: 81920 bytes would
    // become 41060. The header still records the page count of the longer file.
    bytes.resize(bytes.size() / 2 + 100);
    iotest::writeFile(path_, bytes);
    EXPECT_TRUE(Prefs::open(path_));
    expectMovedAside(path_, path_ + ".corrupt-1", bytes);
    EXPECT_TRUE(Prefs::all().empty());
}

TEST_F(PrefsTest, SqliteFileOfAnotherSchemaIsMovedAside) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // A valid database whose table has the expected name but other columns, so looking for the
    // table name alone would not reveal the mismatch.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(Prefs::open(path_));
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, path_ + ".corrupt-1"));
    Prefs::setInt("k", 1);
    reopen();
    EXPECT_EQ(Prefs::getInt("k"), 1);
}

TEST_F(PrefsTest, FolderInPlaceOfTheFileDoesNotCrash) {
    ASSERT_TRUE(std::filesystem::create_directory(path_));
    // The result is deliberately left open: the test asks for a logged error and a store that
    // still takes and returns values.
    Prefs::open(path_);
    EXPECT_GE(iotest::capturedCount(LogLevel::Error), 1);
    Prefs::setInt("k", 1);
    EXPECT_EQ(Prefs::getInt("k"), 1);
}

TEST_F(PrefsTest, UnopenablePathFallsBackToMemory) {
    // A regular file stands where a parent folder is needed, so the database cannot be created
    // below it.
    iotest::writeFile(dir_.file("not-a-folder"), "x");
    EXPECT_FALSE(Prefs::open(dir_.file("not-a-folder/prefs.sqlite")));
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, "not-a-folder/prefs.sqlite"));
    EXPECT_EQ(iotest::readFile(dir_.file("not-a-folder")), "x");
    Prefs::setInt("k", 5);
    EXPECT_EQ(Prefs::getInt("k"), 5);
}

// A write the disk refuses (here: the file-size limit, as when the disk is full) logs an error
// and keeps the value in memory; the file keeps the last value that was written.
TEST_F(PrefsTest, FailedWriteLogsAndKeepsTheMemoryValue) {
    // The size limit and signal setting apply to a whole process, and an unprivileged process
    // cannot raise a lowered hard limit again, so this runs in a child. Each step has its own exit
    // code, which tells the parent where it stopped.
    int status = iotest::runInChild([&] {
        if (!Prefs::open(path_)) return 1;
        Prefs::setString("save", "old");
        // By default SIGXFSZ ends the process. When it is ignored, the oversized write fails with
        // an error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{256 * 1024, 256 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        Log::clearCaptured();
        // 2 MiB is eight times the 256 KiB limit, so the value cannot fit in the file.
        std::string big(2 * 1024 * 1024, 'n');
        Prefs::setString("save", big);
        if (!iotest::capturedContains(LogLevel::Error, "\"save\"")) return 3;
        if (Prefs::getString("save") != big) return 4;
        // Setting the same value again retries the write (it was never saved).
        Log::clearCaptured();
        Prefs::setString("save", big);
        if (!iotest::capturedContains(LogLevel::Error, "\"save\"")) return 5;
        // A small write afterwards still goes through.
        Log::clearCaptured();
        Prefs::setInt("small", 9);
        if (iotest::capturedCount(LogLevel::Error) != 0) return 6;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << iotest::describeStatus(status);
    ASSERT_TRUE(Prefs::open(path_));
    // The new process memory knows nothing of the big value, so this read shows that the failed
    // writes left the old row intact.
    EXPECT_EQ(Prefs::getString("save"), "old");
    EXPECT_EQ(Prefs::getInt("small"), 9);
}

}  // namespace
