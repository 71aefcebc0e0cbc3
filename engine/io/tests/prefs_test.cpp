/*
 * Checks a store of typed settings that lives in memory and, once opened, in an SQLite file. Prefs
 * is used through static calls, so a process has one store at a time, and the fixture closes it
 * before and after each test. Most tests set values, close and open again, and read them back;
 * some look into the file with an SQLite connection of their own. Kills, file-size limits and
 * mounts happen in forked children, so that they cannot touch the test process. The full-disk and
 * read-only scenarios report through the exit code: 0 is success, kChildCannotSetUp a skip, and
 * any other number tells which step failed.
 */
#include "engine/io/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <climits>
#include <limits>
#include <map>
#include <random>

#include "engine/io/tests/io_test_util.h"

using engine::Log;
using engine::LogLevel;
using engine::Prefs;

namespace {

// The store's retries are timed with this clock; frames() steps it as the engine's frames do.
double testClock = 0;

// Each round moves the clock first and then calls save(), which is where a due retry can run. No
// real time passes: 180 rounds at the default step are 3 s for the store.
void frames(int count, double step = 1.0 / 60) {
    for (int i = 0; i < count; ++i) {
        testClock += step;
        Prefs::save();
    }
}

class PrefsTest : public ::testing::Test {
protected:
    // close() drops whatever store an earlier test left, the one in memory included. path_ is only
    // a name at this point: the tests open it themselves, since some put another file or a folder
    // there first.
    void SetUp() override {
        iotest::resetLog();
        Prefs::close();
        testClock = 0;
        Prefs::setClock([] { return testClock; });
        path_ = dir_.file("prefs.sqlite");
    }
    // Closes the database before dir_ is destroyed and its folder removed.
    void TearDown() override { Prefs::close(); }
    // Values read after this can only come from the file, as close() forgets the memory. The
    // ASSERT returns from this helper alone, so a test goes on after a failed open.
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
// The three values differ from every default that expectReads passes or expects, so a value that
// was read cannot be mistaken for a default.
void storeAs(T type, const std::string& key) {
    switch (type) {
        case T::Int: Prefs::setInt(key, 17); break;
        case T::Float: Prefs::setFloat(key, 2.5f); break;
        case T::String: Prefs::setString(key, "text"); break;
    }
}
// Calls each getter with and without a default of its own, so a conversion between types would
// show. For a stored Int 17, getInt gives 17, but getFloat with default -1 must give -1 and not
// 17, and getString gives "dflt".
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

// Runs the same table three times: on the store in memory before any open, on the open file, and
// on the file read back.
TEST_F(PrefsTest, TypeRuleTableInMemoryOnDiskAndAfterReopen) {
    for (T t : {T::Int, T::Float, T::String}) storeAs(t, "key" + std::to_string(static_cast<int>(t)));
    for (T t : {T::Int, T::Float, T::String}) expectReads(t, "key" + std::to_string(static_cast<int>(t)));
    // Drops the values held in memory, so the second round starts with none of these keys set.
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
    for (T first : {T::Int, T::Float, T::String}) {
        // Covers all nine pairs, a type followed by itself included.
        for (T second : {T::Int, T::Float, T::String}) {
            // Empties the store so that "k" is new for each pair and nothing of the previous pair
            // can satisfy the checks.
            Prefs::deleteAll();
            storeAs(first, "k");
            storeAs(second, "k");
            expectReads(second, "k");
            reopen();
            expectReads(second, "k");
            // A single entry shows that the second write replaced the first, rather than adding
            // one under another type.
            ASSERT_EQ(Prefs::all().size(), 1u);
            // Compares two different enums by number, so T must keep the order of Prefs::Type:
            // Int, Float, String.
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
    // Deleting a key that does not exist is allowed and logs no error, as the count at the end of
    // the test confirms.
    Prefs::deleteKey("never there");
    EXPECT_FALSE(Prefs::hasKey("b"));
    EXPECT_EQ(Prefs::getFloat("b", 9.0f), 9.0f);
    reopen();
    EXPECT_TRUE(Prefs::hasKey("a"));
    EXPECT_FALSE(Prefs::hasKey("b"));
    EXPECT_TRUE(Prefs::hasKey("c"));
    Prefs::deleteAll();
    EXPECT_TRUE(Prefs::all().empty());
    // Reading again from the file shows that deleteAll emptied the table and not just the copy in
    // memory.
    reopen();
    EXPECT_TRUE(Prefs::all().empty());
    Prefs::setInt("a", 4);  // usable after deleteAll
    reopen();
    EXPECT_EQ(Prefs::getInt("a"), 4);
    EXPECT_EQ(iotest::capturedCount(LogLevel::Error), 0);
}

TEST_F(PrefsTest, ValuesSurviveReopenExactly) {
    ASSERT_TRUE(Prefs::open(path_));
    // The length is given because the string would otherwise end at the NUL after "a".
    const std::string withNul("a\0b", 3);
    // Comes back as an ordinary key only if keys are never pasted into the SQL text.
    const std::string sqlKey = "'); DROP TABLE prefs; --";
    Prefs::setInt("int.max", INT_MAX);
    Prefs::setInt("int.min", INT_MIN);
    Prefs::setFloat("float.small", 1e-30f);
    Prefs::setFloat("float.third", 1.0f / 3.0f);
    Prefs::setFloat("float.inf", std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a floating-point value into NULL, so this one needs care from
    // the store to survive.
    Prefs::setFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::setFloat("float.negzero", -0.0f);
    Prefs::setString("string.empty", "");
    Prefs::setString("string.nul", withNul);
    Prefs::setString("string.utf8", "Fahrzeug \xE2\x80\x94 \xE8\xBB\x8A");
    Prefs::setString(sqlKey, "value with 'quotes' and \"doubles\"");
    // The empty string is a key like others.
    Prefs::setInt("", 7);
    reopen();
    EXPECT_EQ(Prefs::getInt("int.max"), INT_MAX);
    EXPECT_EQ(Prefs::getInt("int.min"), INT_MIN);
    EXPECT_EQ(Prefs::getFloat("float.small"), 1e-30f);
    EXPECT_EQ(Prefs::getFloat("float.third"), 1.0f / 3.0f);
    EXPECT_EQ(Prefs::getFloat("float.inf"), std::numeric_limits<float>::infinity());
    // The default is a number, so a lost key or a lost NaN would fail here.
    EXPECT_TRUE(std::isnan(Prefs::getFloat("float.nan", 1.0f)));
    // -0.0 equals 0.0 in a comparison, so only the sign bit can tell whether the value was kept.
    EXPECT_TRUE(std::signbit(Prefs::getFloat("float.negzero", 1.0f)));
    EXPECT_TRUE(Prefs::hasKey("string.empty"));
    // The default differs from the empty string, which tells a stored empty value from a missing
    // key.
    EXPECT_EQ(Prefs::getString("string.empty", "dflt"), "");
    EXPECT_EQ(Prefs::getString("string.nul"), withNul);
    EXPECT_EQ(Prefs::getString("string.utf8"), "Fahrzeug \xE2\x80\x94 \xE8\xBB\x8A");
    EXPECT_EQ(Prefs::getString(sqlKey), "value with 'quotes' and \"doubles\"");
    EXPECT_EQ(Prefs::getInt(""), 7);
    EXPECT_EQ(Prefs::all().size(), 12u);
}

TEST_F(PrefsTest, AllListsEntriesInKeyOrder) {
    ASSERT_TRUE(Prefs::open(path_));
    Prefs::setString("zeta", "z");
    Prefs::setInt("alpha", 1);
    Prefs::setFloat("mid", 0.5f);
    // The first pass lists the store that took the writes, the second the one read back from the
    // file. The keys were set in another order than the one expected here.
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
    // With no file open, save() has nowhere to write and must not create anything in the folder.
    Prefs::save();
    EXPECT_TRUE(dir_.list().empty());
    Prefs::close();  // close forgets the memory store
    EXPECT_FALSE(Prefs::hasKey("volatile"));
    ASSERT_TRUE(Prefs::open(path_));
    EXPECT_FALSE(Prefs::hasKey("volatile"));
}

// Looks at the file with a second connection while the store is still open, so it sees what other
// programs would see at that moment.
TEST_F(PrefsTest, OneTableInWalModeWithTheTypeOfEachKey) {
    ASSERT_TRUE(Prefs::open(path_));
    Prefs::setInt("i", 1);
    Prefs::setFloat("f", 1.5f);
    Prefs::setString("s", "x");

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Gives a result as one string: columns joined by "|", rows ended by ";", and the word NULL
    // for a null value. Two integer columns 1 and 2 in one row give "1|2;".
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
    // WAL mode is recorded in the database file, so this new connection reports it although it
    // never set it.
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
        // Written a second time so that the test also proves that the last value wins after the
        // kill.
        Prefs::setInt("coins", 1235);
        raise(SIGKILL);
        return 2;
    });
    // A child that failed to open the store returns 1 and is caught here, before its missing
    // values could be misread as lost ones.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << iotest::describeStatus(status);
    // The killed child could not close its store, so this open has to pick up the writes from the
    // WAL it left.
    ASSERT_TRUE(Prefs::open(path_));
    EXPECT_EQ(Prefs::getInt("coins"), 1235);
    EXPECT_EQ(Prefs::getFloat("volume"), 0.75f);
    EXPECT_EQ(Prefs::getString("name"), "driver");
    EXPECT_EQ(iotest::capturedCount(LogLevel::Error), 0);
}

// Killed by another process at a moment it does not choose, over many runs: every write that had
// returned is in the file. Frames of a few writes each end with save(), as the engine's do.
// scripts/prefs-kill-test.sh runs this 100 times (PREFS_KILL_RUNS); ctest runs a few.
TEST_F(PrefsTest, AcknowledgedWritesSurviveSigkillFromOutside) {
    const char* runsText = std::getenv("PREFS_KILL_RUNS");
    // Text that is not a number, zero and negative values all give one run.
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 8;
    // The fixed seed repeats the sequence of frame seeds and acknowledgement counts. The moment at
    // which the kill lands still depends on scheduling.
    std::mt19937 random(20261224);
    int lost = 0;
    long acknowledged = 0;
    for (int run = 0; run < runs; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(stdout);
        // Drawn in the parent, as a draw in the child would not advance the parent's generator and
        // later runs would repeat it.
        const unsigned frameSeed = static_cast<unsigned>(random());
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // With its own copy of the read end closed, the child is stopped by its next write to
            // the pipe once the parent is gone, instead of looping for ever.
            close(fds[0]);
            if (!Prefs::open(path_)) _exit(1);
            std::mt19937 frames(frameSeed);
            // The same file serves all runs, so the count goes on from where the last kill left
            // it.
            const int start = Prefs::getInt("counter");
            for (int i = start + 1;; ++i) {
                Prefs::setInt("counter", i);
                Prefs::setString("counter.text", std::to_string(i));
                // Sent after both setters have returned: a number in the pipe means that its
                // writes were acknowledged.
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
                // `frames` is the local generator here and hides the function of that name. A save
                // follows about one write pair in four.
                if (frames() % 4 == 0) Prefs::save();
            }
        }
        // Without this the parent would hold the pipe open itself, and read() would wait for ever
        // if the child died early.
        close(fds[1]);
        // Between 1 and 400 acknowledgements are read before the kill.
        const int acks = 1 + static_cast<int>(random() % 400);
        int last = 0;
        for (int got = 0; got < acks; ++got) {
            int v = 0;
            ASSERT_EQ(read(fds[0], &v, sizeof v), static_cast<ssize_t>(sizeof v));
            last = v;
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << iotest::describeStatus(status);
        ASSERT_TRUE(Prefs::open(path_));
        const int counter = Prefs::getInt("counter");
        // The two keys are written one after the other: the text is the counter or one behind.
        const int text = std::stoi(Prefs::getString("counter.text", "0"));
        // After a kill between the two writes the counter is, for example, 60 and the text still
        // 59. A text ahead of the counter, or further behind, would mean lost or reordered writes.
        EXPECT_TRUE(text == counter || text == counter - 1) << counter << " vs " << text;
        // The child runs ahead of the reader, so a counter above `last` is normal: with 57
        // acknowledged, 60 is fine and 56 is a loss.
        if (counter < last) ++lost;
        acknowledged += acks;
        // The next fork must not copy an open database, because SQLite connections may not be
        // carried into a child.
        Prefs::close();
    }
    EXPECT_EQ(lost, 0) << "runs that lost an acknowledged write, of " << runs;
    std::printf("%d kills, %ld acknowledged writes checked, %d runs lost one\n", runs, acknowledged, lost);
}

// The file set aside must equal the original byte for byte, so that nothing of a user's data is
// changed. readFile gives an empty string for a missing file, which fails the first check as well.
void expectMovedAside(const std::string& path, const std::string& aside, const std::string& original) {
    EXPECT_EQ(iotest::readFile(aside), original);
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, path)) << "no error line naming the file";
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, aside)) << "no error line naming " << aside;
}

TEST_F(PrefsTest, GarbageFileIsMovedAsideAndTheStoreStartsEmpty) {
    std::string garbage;
    // Repeatable bytes that begin with 13 and 252, so the file does not start with SQLite's
    // header.
    for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 7919 + 13) & 0xff);
    iotest::writeFile(path_, garbage);
    // Succeeds because a new, empty store takes the place of the file that was moved.
    EXPECT_TRUE(Prefs::open(path_));
    expectMovedAside(path_, path_ + ".corrupt-1", garbage);
    EXPECT_TRUE(Prefs::all().empty());
    Prefs::setInt("fresh", 1);
    // Reading the new value back shows that the replacement is a working file and not a store in
    // memory.
    reopen();
    EXPECT_EQ(Prefs::getInt("fresh"), 1);
}

TEST_F(PrefsTest, TextFileIsMovedAsideWithTheNextFreeNumber) {
    // With number 1 taken, the next file has to become number 2 and leave the older one untouched.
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
    // 200 values of 300 bytes are 60,000 bytes of text, enough to spread over many pages.
    for (int i = 0; i < 200; ++i) Prefs::setString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    Prefs::close();  // checkpoints the WAL into the file
    std::string bytes = iotest::readFile(path_);
    ASSERT_GT(bytes.size(), 4096u * 4);
    // The first 4096 bytes stay as they were. From there on the bytes run 0, 31, 62 and so on,
    // which is no valid page content.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 & 0xff);
    iotest::writeFile(path_, bytes);
    // Error lines that might stem from filling the store must not satisfy the checks below.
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
    // Half of a database is not always a whole number of pages, and the 100 extra bytes make sure
    // that the cut falls inside one.
    bytes.resize(bytes.size() / 2 + 100);
    iotest::writeFile(path_, bytes);
    EXPECT_TRUE(Prefs::open(path_));
    expectMovedAside(path_, path_ + ".corrupt-1", bytes);
    EXPECT_TRUE(Prefs::all().empty());
}

TEST_F(PrefsTest, SqliteFileOfAnotherSchemaIsMovedAside) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // The table has the expected name but lacks the key, type and value columns, so finding a
    // table called prefs is not enough to accept the file.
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
    // The result is left open: the test asks for an error line and a store that still takes
    // values.
    Prefs::open(path_);
    EXPECT_GE(iotest::capturedCount(LogLevel::Error), 1);
    Prefs::setInt("k", 1);
    EXPECT_EQ(Prefs::getInt("k"), 1);
}

TEST_F(PrefsTest, UnopenablePathFallsBackToMemory) {
    // A regular file blocks the path to the database. It is not the database itself, so it must
    // stay in place with its content unchanged.
    iotest::writeFile(dir_.file("not-a-folder"), "x");
    EXPECT_FALSE(Prefs::open(dir_.file("not-a-folder/prefs.sqlite")));
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, "not-a-folder/prefs.sqlite"));
    EXPECT_EQ(iotest::readFile(dir_.file("not-a-folder")), "x");
    Prefs::setInt("k", 5);
    EXPECT_EQ(Prefs::getInt("k"), 5);
}

// Every row of the file as "type:value", read with a connection of its own (the WAL included).
std::map<std::string, std::string> rowsInFile(const std::string& path) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto text = [&](int c) {
                    // The text is fetched before its size, so that the byte count belongs to the
                    // text form. Building the string from that count keeps a NUL inside a value.
                    const unsigned char* t = sqlite3_column_text(st, c);
                    return std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
                };
                rows[text(0)] = text(1) + ":" + text(2);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// Fills the folder's file system with one file; returns its path.
std::string fillDisk(const std::string& folder) {
    std::string filler = folder + "/filler";
    std::FILE* f = std::fopen(filler.c_str(), "wb");
    if (!f) return filler;
    std::string block(4096, 'f');
    // Without a buffer each fwrite goes straight to the file system, so a short count means that
    // the space has run out.
    std::setvbuf(f, nullptr, _IONBF, 0);
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    // Tries ever smaller pieces, from 512 bytes down to 1, to use up what a whole block no longer
    // fits into.
    for (size_t n = 512; n > 0; n /= 2)  // the last partial block
        while (std::fwrite(block.data(), 1, n, f) == n) {
        }
    std::fclose(f);
    return filler;
}

// A disk that fills up, then has space again: every change made meanwhile reaches the file, at the
// next chance (a later frame) or at close. A full tmpfs when the system lets the test mount one,
// and a file-size limit (no file may grow) everywhere.
enum class FullBy { Tmpfs, FileSizeLimit };
// Tells which path must save the waiting changes: the retries in save() while the program runs, or
// the last attempt in close().
enum class SavedBy { LaterFrames, Close };

// Leaves no room for a write: the tmpfs filled (the filler's path in `filler`), or no file may grow.
bool leaveNoRoom(const std::string& folder, FullBy by, std::string& filler) {
    // The default action of this signal would kill the child at the first write past the limit.
    // Ignored, it lets the write fail with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    if (by == FullBy::Tmpfs) {
        filler = fillDisk(folder);
        return true;
    }
    // Lowers the soft limit alone. The hard limit stays unlimited, so giveRoomBack can raise the
    // soft one again without special rights.
    rlimit limit{0, RLIM_INFINITY};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// `filler` matters for the tmpfs alone; with the file-size limit it is still the empty string.
bool giveRoomBack(FullBy by, const std::string& filler) {
    if (by == FullBy::Tmpfs) return std::remove(filler.c_str()) == 0;
    rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

using FullDiskScenario = int (*)(const std::string& folder, FullBy by, SavedBy savedBy);

// Runs `scenario` in a child for each way of filling the disk and of saving afterwards.
void runOnEveryFullDisk(FullDiskScenario scenario, const char* tmpfsName) {
    int skipped = 0;
    for (FullBy by : {FullBy::Tmpfs, FullBy::FileSizeLimit}) {
        for (SavedBy savedBy : {SavedBy::LaterFrames, SavedBy::Close}) {
            SCOPED_TRACE(std::string(by == FullBy::Tmpfs ? tmpfsName : "file-size limit") +
                         (savedBy == SavedBy::Close ? ", saved at close" : ", saved by later frames"));
            iotest::TempDir dir;
            // The mount and the limit end with the child. gtest failures recorded there would be
            // lost to the parent, so a scenario returns the number of the failed step.
            int status = iotest::runInChild([&] { return scenario(dir.path(), by, savedBy); });
            if (WIFEXITED(status) && WEXITSTATUS(status) == iotest::kChildCannotSetUp) {
                ++skipped;
                continue;
            }
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << iotest::describeStatus(status);
        }
    }
    // Four is two ways to fill the disk times two ways to save. The test is skipped only when none
    // of them ran; otherwise those that ran decide.
    if (skipped == 4) GTEST_SKIP() << "neither a tmpfs nor a file-size limit could be set up";
}

// Fills the disk under an open store, keeps changing values, frees the space and compares the file
// with the last state in memory. Return codes 2 and 3 concern the time without space, the later
// ones the recovery.
int fullDiskThenFreed(const std::string& folder, FullBy by, SavedBy savedBy) {
    if (by == FullBy::Tmpfs && !iotest::mountScratchTmpfs(folder, 320 * 1024)) return iotest::kChildCannotSetUp;
    const std::string path = folder + "/prefs.sqlite";
    if (!Prefs::open(path)) return 1;
    Prefs::setInt("Controls", 0);
    Prefs::setInt("TotalCoins", 100);
    Prefs::setString("old", "gone soon");
    Prefs::save();

    std::string filler;
    if (!leaveNoRoom(folder, by, filler)) return iotest::kChildCannotSetUp;
    Log::clearCaptured();
    Prefs::setInt("Controls", 3);
    // Many failing writes to one key, with a save after every third: the last value, 100 + 300 =
    // 400, is the one that must survive.
    for (int i = 1; i <= 300; ++i) {
        Prefs::setInt("TotalCoins", 100 + i);
        if (i % 3 == 0) Prefs::save();
    }
    Prefs::setInt("WellcomeReward", 1);
    const std::string big(96 * 1024, 'n');
    Prefs::setString("name", big);
    Prefs::deleteKey("old");
    // About 1.7 s of retries while there is still no room.
    frames(100);
    if (Prefs::getInt("Controls") != 3 || Prefs::getInt("TotalCoins") != 400 || Prefs::hasKey("old")) return 2;
    // One error line for the whole period: the hundreds of later failures must not repeat it.
    if (iotest::capturedCount(LogLevel::Error) != 1 || !iotest::capturedContains(LogLevel::Error, "kept in memory"))
        return 3;

    if (!giveRoomBack(by, filler)) return 4;
    if (savedBy == SavedBy::LaterFrames) {
        frames(180);  // 3 s later
        if (!iotest::capturedContains(LogLevel::Info, "could not be written before")) return 5;
    }
    // "old" is missing here because a deletion made without space has to reach the file too.
    const std::map<std::string, std::string> expected = {
        {"Controls", "int:3"}, {"TotalCoins", "int:400"}, {"WellcomeReward", "int:1"}, {"name", "string:" + big}};
    // Checked before close(), which would otherwise save the changes itself and hide a retry that
    // never ran.
    if (savedBy == SavedBy::LaterFrames && rowsInFile(path) != expected) return 6;
    Prefs::close();
    if (iotest::capturedContains(LogLevel::Error, "lost")) return 7;
    if (rowsInFile(path) != expected) return 8;
    return 0;
}

TEST_F(PrefsTest, ChangesMadeWhileTheDiskIsFullAreSavedOnceItHasSpace) {
    runOnEveryFullDisk(fullDiskThenFreed, "full tmpfs");
}

// A value too big for the space left does not hold back the changes that fit: they are saved at
// the next retry, and the big one once there is room.
TEST_F(PrefsTest, AValueTooBigForTheDiskDoesNotHoldBackTheOthers) {
    int status = iotest::runInChild([&] {
        if (!Prefs::open(path_)) return 1;
        Prefs::setString("save", "old");
        Prefs::save();
        signal(SIGXFSZ, SIG_IGN);
        // 256 KiB leave room for the small settings but not for the 2 MiB value below. The hard
        // limit stays open so that the soft one can be raised later.
        rlimit limit{256 * 1024, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return iotest::kChildCannotSetUp;
        const std::string big(2 * 1024 * 1024, 'n');
        Prefs::setString("save", big);
        Prefs::setInt("Controls", 3);
        Prefs::setInt("TotalCoins", 750);
        frames(180);  // 3 s later
        // The small changes are in the file while "save" still has its old value: the failed write
        // neither damaged the old row nor blocked the others.
        if (rowsInFile(path_) != std::map<std::string, std::string>{
                                     {"Controls", "int:3"}, {"TotalCoins", "int:750"}, {"save", "string:old"}})
            return 2;
        limit.rlim_cur = RLIM_INFINITY;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        Prefs::close();
        // A missing "save" row makes at() throw, which runInChild turns into exit code 98, so that
        // counts as a failure as well.
        return rowsInFile(path_).at("save") == "string:" + big ? 0 : 4;
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == iotest::kChildCannotSetUp) GTEST_SKIP() << "no file-size limit";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << iotest::describeStatus(status);
}

// A disk already full when the store opens: what the file holds is read, the player is told once,
// and what is earned meanwhile lands in the file once there is space again, a few seconds later
// or at close. The store was closed cleanly (no WAL), so opening it for writing needs new space.
int fullAtOpenThenFreed(const std::string& folder, FullBy by, SavedBy savedBy) {
    if (by == FullBy::Tmpfs && !iotest::mountScratchTmpfs(folder, 3 * 1024 * 1024)) return iotest::kChildCannotSetUp;
    const std::string path = folder + "/prefs.sqlite";
    if (!Prefs::open(path)) return 1;
    Prefs::setInt("TotalCoins", 100);
    Prefs::setInt("LevelUnlocked", 2);
    Prefs::setString("old", "gone soon");
    Prefs::close();
    // Set again before the second open, so that the frames() calls below drive the retries of that
    // store.
    Prefs::setClock([] { return testClock; });

    std::string filler;
    if (!leaveNoRoom(folder, by, filler)) return iotest::kChildCannotSetUp;
    Log::clearCaptured();
    if (!Prefs::open(path)) return 2;  // read, though not for writing
    // Both parts must be there: the file that could not be opened for writing and the number of
    // settings that were read, 3 for the three set above.
    if (!iotest::capturedContains(LogLevel::Error, "could not open " + path) ||
        !iotest::capturedContains(LogLevel::Error, "read 3 settings"))
        return 3;
    if (Prefs::getInt("TotalCoins") != 100 || Prefs::getInt("LevelUnlocked") != 2) return 4;

    Prefs::setInt("TotalCoins", 1350);  // a level's 1250 coins
    Prefs::setInt("LevelUnlocked", 3);
    Prefs::deleteKey("old");
    frames(600);  // 10 s of a full disk: tried again, quietly
    // 600 frames bring many retries but one notice and one error in all. count() compares whole
    // messages, so the notice must have exactly this text.
    if (Log::count("Prefs: progress will be saved when there is space") != 1 ||
        iotest::capturedCount(LogLevel::Error) != 1)
        return 5;
    // The changes are visible in memory although none of them could be written.
    if (Prefs::getInt("TotalCoins") != 1350 || Prefs::hasKey("old")) return 6;

    if (!giveRoomBack(by, filler)) return 7;
    const std::map<std::string, std::string> expected = {{"LevelUnlocked", "int:3"}, {"TotalCoins", "int:1350"}};
    if (savedBy == SavedBy::LaterFrames) {
        frames(180);  // 3 s later
        if (rowsInFile(path) != expected) return 8;
        Prefs::setInt("TotalCoins", 1400);  // written at once again
        // No frame runs between the set and this read: once recovered, the store must be back to
        // writing each change at once.
        if (rowsInFile(path).at("TotalCoins") != "int:1400") return 9;
        // Put back so that the final comparison is the same for both values of savedBy.
        Prefs::setInt("TotalCoins", 1350);
    }
    Prefs::close();
    if (iotest::capturedContains(LogLevel::Error, "lost")) return 10;
    return rowsInFile(path) == expected ? 0 : 11;
}

TEST_F(PrefsTest, AStoreOpenedOnAFullDiskIsReadAndSavedOnceThereIsSpace) {
    runOnEveryFullDisk(fullAtOpenThenFreed, "full 3 MiB tmpfs");
}

// An intact store in a folder that cannot be written is read, never moved aside: cleanly closed
// (no WAL, so SQLite cannot create the index it needs to read one) or left by a killed run (WAL
// and index present).
int readOnlyFolder(const std::string& folder, bool killed) {
    if (!iotest::mountScratchTmpfs(folder, 1024 * 1024)) return iotest::kChildCannotSetUp;
    const std::string path = folder + "/prefs.sqlite";
    // A second child writes the store, because a kill must not end this process, which still has
    // to check the result. It shares the tmpfs, as a forked child stays in the mount namespace of
    // its parent.
    int status = iotest::runInChild([&] {
        if (!Prefs::open(path)) return 1;
        Prefs::setInt("ConsentAd", 1);
        Prefs::setString("name", "driver");
        if (killed) raise(SIGKILL);
        Prefs::close();
        return 0;
    });
    if (!(killed ? WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == 0)) return 2;
    // SQLite removes the WAL when the last connection closes cleanly, so the file must exist
    // exactly when the writer was killed. Otherwise the case would not test what it is meant to.
    if (iotest::fileExists(path + "-wal") != killed) return 3;
    if (!iotest::remountReadOnly(folder)) return iotest::kChildCannotSetUp;
    // Taken after the remount and compared after close(): opening, changing and closing must
    // neither add, rename nor remove a file.
    const std::vector<std::string> before = iotest::TempDir::listOf(folder);
    Log::clearCaptured();
    if (!Prefs::open(path)) return 4;
    if (Prefs::getInt("ConsentAd") != 1 || Prefs::getString("name") != "driver") return 5;
    // A store that can be read but not written is worth a warning and no error.
    if (iotest::capturedCount(LogLevel::Error) != 0) return 6;
    if (!iotest::capturedContains(LogLevel::Warning, "read-only")) return 7;
    Prefs::setInt("ConsentAd", 2);  // kept in memory
    if (Prefs::getInt("ConsentAd") != 2) return 8;
    Prefs::close();
    if (iotest::TempDir::listOf(folder) != before) return 9;
    return 0;
}

TEST_F(PrefsTest, IntactStoreInAReadOnlyFolderIsRead) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "left by a killed run" : "closed cleanly");
        iotest::TempDir dir;
        int status = iotest::runInChild([&] { return readOnlyFolder(dir.path(), killed); });
        // Without a tmpfs neither case can run, so the whole test is skipped at the first one.
        if (WIFEXITED(status) && WEXITSTATUS(status) == iotest::kChildCannotSetUp)
            GTEST_SKIP() << "no tmpfs could be mounted";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << iotest::describeStatus(status);
    }
}

}  // namespace
