/*
 * Keeps typed settings in an in-memory map and writes each change straight through to a SQLite
 * database. Prefs::open loads the rows into the map, the getters read only the map, and the
 * setters go through store, which changes the map first and the database second. One mutex guards
 * both, and the connection has no lock of its own, so its statements must run under that mutex. A
 * damaged file is moved aside and replaced by an empty one. When no database can be opened, the
 * settings live in memory until close.
 */
#include "engine/io/prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <string_view>

#include "engine/io/log.h"

namespace engine {
namespace {

// Durability. In WAL mode a commit is in the kernel when the call returns with either setting, so a
// killed process (SIGKILL, crash) loses nothing. FULL also fsyncs the WAL on every commit, so the
// last writes survive a power cut too. bench/prefs_bench.cpp measures the cost of a durable write
// (Release, ext4, 2026-12): FULL 0.11-0.16 ms median per setInt/setString (p99 ~0.2 ms, rare ~4 ms
// stalls when the disk is busy), NORMAL ~0.014 ms. FULL stays well under 1 ms median, so FULL it is.
constexpr const char* kSynchronousPragma = "PRAGMA synchronous=FULL";
// How long SQLite keeps trying when another connection holds a lock, before it gives up with
// SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 2000;
// SQLITE_STATIC without its C cast: the bound data outlives the statement step.
const sqlite3_destructor_type kStatic = nullptr;

// One table; the type travels with each key (readable with the sqlite3 shell).
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL, "
    "value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs ORDER BY key";
// A key that exists gets its type and value replaced together, so an int that becomes a string
// still takes one row.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// These words are stored in the file and must match parseTypeTag; with a changed word, rows saved
// earlier would be skipped on load.
const char* typeTag(Prefs::Type type) {
    switch (type) {
        case Prefs::Type::Float: return "float";
        case Prefs::Type::String: return "string";
        case Prefs::Type::Int: break;
    }
    return "int";
}

bool parseTypeTag(std::string_view tag, Prefs::Type& type) {
    if (tag == "int") type = Prefs::Type::Int;
    else if (tag == "float") type = Prefs::Type::Float;
    else if (tag == "string") type = Prefs::Type::String;
    else return false;
    return true;
}

// A setting together with its save state. After a failed write persisted stays false, so setting
// the same value again tries the database once more.
struct Cached {
    Prefs::Entry entry;
    bool persisted = false;  // the database holds exactly this value
};
using Cache = std::map<std::string, Cached, std::less<>>;

bool sameValue(const Prefs::Entry& a, const Prefs::Entry& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case Prefs::Type::Int: return a.intValue == b.intValue;
        // Compares the bits, because a NaN is not equal to itself and would be written again each
        // time, while 0.0 and -0.0 compare equal and a change of sign would be lost.
        case Prefs::Type::Float: return std::memcmp(&a.floatValue, &b.floatValue, sizeof(float)) == 0;
        case Prefs::Type::String: return a.stringValue == b.stringValue;
    }
    return false;
}

// The connection and its prepared statements. On a read-only database the connection is open but
// the three statements are null.
struct Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    void close() {
        // Statements are finalized first, since sqlite3_close refuses with SQLITE_BUSY while any
        // remain. Nulling the pointers lets close run again without effect.
        for (sqlite3_stmt** st : {&upsert, &remove, &removeAll}) {
            if (*st) sqlite3_finalize(*st);
            *st = nullptr;
        }
        if (db) sqlite3_close(db);  // checkpoints the WAL when last
        db = nullptr;
    }
    bool isOpen() const { return db != nullptr; }
};

struct PrefsState {
    std::mutex mutex;
    Cache cache;
    Database database;
    std::string path;
    ~PrefsState() { database.close(); }
};

PrefsState& state() {
    // A plain static, so its destructor closes the database at normal exit.
    static PrefsState s;
    return s;
}

// Joins the general text for the code with the connection's own message when the two differ. It
// must run before the connection is closed.
std::string describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(": ") + msg;
    }
    return text;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Unusable blames the file itself and makes open move it aside; Failed leaves the file where it
// is.
enum class OpenResult { Ok, Unusable, Failed };

struct OpenError {
    int rc = SQLITE_OK;
    std::string what;
};

// Errors that say nothing about the file itself: keep it where it is.
bool isTransient(int rc) {
    // The low byte is the primary code, so extended codes match as well: 517 & 0xff is 5, which is
    // SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_READONLY: return true;
        default: return false;
    }
}

// Runs statements that return no rows we need (the rows of a pragma are skipped).
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a one-value pragma and returns its first column as text.
int pragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    // The text was copied above because SQLite's pointer ends with the statement.
    sqlite3_finalize(st);
    return rc;
}

int loadRows(sqlite3* db, Cache& cache, OpenError& err) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        err = {rc, "reading the table: " + describe(db, rc)};
        return rc;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(st, 0);
        // The length comes from SQLite, so a key that contains a null character is kept whole.
        std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                        static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        const unsigned char* tagText = sqlite3_column_text(st, 1);
        std::string_view tag = tagText ? reinterpret_cast<const char*>(tagText) : "";
        Prefs::Entry e{key, Prefs::Type::Int, 0, 0.0f, {}};
        if (!parseTypeTag(tag, e.type)) {
            Log::warning("Prefs: ignoring key \"" + key + "\" of unknown type \"" + std::string(tag) + "\"");
            // The row is left in the database but not in the map, so hasKey does not see it.
            continue;
        }
        switch (e.type) {
            case Prefs::Type::Int: {
                sqlite3_int64 v = sqlite3_column_int64(st, 2);
                // Limits a 64-bit value to the range of int: 3000000000 loads as 2147483647
                // instead of wrapping.
                if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
                if (v < std::numeric_limits<int>::min()) v = std::numeric_limits<int>::min();
                e.intValue = static_cast<int>(v);
                break;
            }
            case Prefs::Type::Float:
                // SQLite stores a NaN as NULL.
                e.floatValue = sqlite3_column_type(st, 2) == SQLITE_NULL
                                   ? std::numeric_limits<float>::quiet_NaN()
                                   : static_cast<float>(sqlite3_column_double(st, 2));
                break;
            case Prefs::Type::String: {
                const unsigned char* v = sqlite3_column_text(st, 2);
                if (v) e.stringValue.assign(reinterpret_cast<const char*>(v), static_cast<size_t>(sqlite3_column_bytes(st, 2)));
                break;
            }
        }
        // A row that was just read counts as persisted, so setting the same value again writes
        // nothing.
        cache[key] = Cached{std::move(e), true};
    }
    sqlite3_finalize(st);
    // The loop ends on any code other than a row, and only SQLITE_DONE means that all rows were
    // read.
    if (rc != SQLITE_DONE) {
        err = {rc, "reading the table: " + describe(db, rc)};
        return rc;
    }
    return SQLITE_OK;
}

// Opens the database at `path`, sets it up and loads every row into `cache`.
OpenResult tryOpen(const std::string& path, Database& out, Cache& cache, OpenError& err) {
    // Overwrites the handles without closing them, so the caller must have closed an earlier
    // connection.
    out = Database{};
    cache.clear();
    // Describes the error while the connection is still open, then closes it and empties the
    // cache. A path with no file gives Failed, as there is nothing to move aside.
    auto fail = [&](int rc, const std::string& what) {
        err = {rc, what + ": " + describe(out.db, rc)};
        out.close();
        cache.clear();
        if (isTransient(rc) || !fileExists(path)) return OpenResult::Failed;
        return OpenResult::Unusable;
    };

    // SQLite usually returns a handle even when opening fails, and fail closes it. NOMUTEX drops
    // the connection's own lock, so PrefsState::mutex must cover its use.
    int rc = sqlite3_open_v2(path.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc, "opening");
    sqlite3_extended_result_codes(out.db, 1);
    // Set before the first statement, because the change of journal mode can already meet another
    // connection's lock.
    sqlite3_busy_timeout(out.db, kBusyTimeoutMs);

    // SQLite may open a write-protected file read-only although writing was asked for, so the mode
    // it really got is checked.
    const bool readOnly = sqlite3_db_readonly(out.db, "main") == 1;
    if (readOnly) {
        Log::warning("Prefs: " + path + " is read-only; changes will not be saved");
        // Still reading it: the schema query below tells whether it is a database at all.
        std::string ignored;
        rc = pragmaText(out.db, "PRAGMA schema_version", ignored);
        if (rc != SQLITE_OK) return fail(rc, "reading");
    } else {
        std::string mode;
        rc = pragmaText(out.db, "PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) return fail(rc, "setting the journal mode");
        if (mode != "wal") Log::warning("Prefs: " + path + " could not use WAL mode (journal mode is " + mode + ")");
        rc = exec(out.db, kSynchronousPragma);
        if (rc != SQLITE_OK) return fail(rc, "setting the synchronous mode");
        rc = exec(out.db, kCreateTable);
        if (rc != SQLITE_OK) return fail(rc, "creating the table");
    }

    std::string check;
    rc = pragmaText(out.db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fail(rc, "checking");
    if (check != "ok") {
        // The report can run to one line per page: the start of it, on one line, is enough for the log.
        for (char& c : check)
            if (c == '\n') c = ' ';
        if (check.size() > 160) check = check.substr(0, 160) + " ...";
        err = {SQLITE_CORRUPT, "integrity check: " + check};
        out.close();
        return OpenResult::Unusable;
    }

    // On failure loadRows has already written err, so the cleanup is done here instead of through
    // fail, which would replace that text.
    rc = loadRows(out.db, cache, err);
    if (rc != SQLITE_OK) {
        out.close();
        cache.clear();
        return isTransient(rc) ? OpenResult::Failed : OpenResult::Unusable;
    }

    // A read-only database keeps null statements, and store, deleteKey and deleteAll recognise it
    // by them.
    if (!readOnly) {
        struct {
            const char* sql;
            sqlite3_stmt** stmt;
        } statements[] = {{kUpsert, &out.upsert}, {kDelete, &out.remove}, {kDeleteAll, &out.removeAll}};
        for (auto& s : statements) {
            rc = sqlite3_prepare_v3(out.db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
            // fail closes the database, which also finalizes the statements prepared in earlier
            // rounds.
            if (rc != SQLITE_OK) return fail(rc, "preparing statements");
        }
    }
    return OpenResult::Ok;
}

// Renames the file (and its WAL) to "<path>.corrupt-<n>". Returns the new name, or "" on failure.
std::string moveAside(const std::string& path, std::string& why) {
    std::string aside;
    // Takes the first number whose file and WAL names are both free, so earlier copies are not
    // overwritten: with ".corrupt-1" present the result is ".corrupt-2".
    for (int n = 1; n < 100000; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (!fileExists(candidate) && !fileExists(candidate + "-wal")) {
            aside = std::move(candidate);
            break;
        }
    }
    if (aside.empty()) {
        why = "no free .corrupt-<n> name";
        return {};
    }
    // The main file goes first; if that fails, its side files have not been touched.
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        why = std::strerror(errno);
        return {};
    }
    // A WAL left beside the new file would be replayed into it: it goes with the corrupt file.
    std::string wal = path + "-wal";
    if (fileExists(wal) && std::rename(wal.c_str(), (aside + "-wal").c_str()) != 0) std::remove(wal.c_str());
    // The -shm file is only an index of the WAL, which SQLite builds again, so it is not kept.
    std::remove((path + "-shm").c_str());
    // A rollback journal could be played back into the new file in the same way as a WAL, so it
    // moves too or is deleted.
    std::string journal = path + "-journal";
    if (fileExists(journal) && std::rename(journal.c_str(), (aside + "-journal").c_str()) != 0)
        std::remove(journal.c_str());
    return aside;
}

void reportWriteFailure(sqlite3* db, int rc, const char* action, const std::string& key) {
    Log::error(std::string("Prefs: could not ") + action + " \"" + key + "\" (" + describe(db, rc) +
               "); the value is kept in memory only");
}

int runStatement(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    // The reset makes the statement ready for its next use, and clearing the bindings drops
    // pointers to strings that may soon be gone. The code returned is the one from the step.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The common path of the three setters. It skips unchanged values, updates the cache and then
// saves; a failed save is logged but not returned, and getters already give the new value.
void store(Prefs::Entry entry) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(entry.key);
    // Nothing to write when the database already holds exactly this value.
    if (it != s.cache.end() && it->second.persisted && sameValue(it->second.entry, entry)) return;
    if (it == s.cache.end()) it = s.cache.emplace(entry.key, Cached{}).first;
    Cached& cached = it->second;
    cached.entry = std::move(entry);
    cached.persisted = false;
    // The parameter has been moved from, so the bindings below use the cached copy, which stays in
    // place until the statement has run.
    const Prefs::Entry& e = cached.entry;

    Database& d = s.database;
    if (!d.isOpen()) {
        cached.persisted = true;  // memory-only store: nothing to save
        return;
    }
    // An open database without this statement is read-only. The entry stays unpersisted, so each
    // further set of the key reports again.
    if (!d.upsert) {
        reportWriteFailure(d.db, SQLITE_READONLY, "save", e.key);
        return;
    }
    sqlite3_stmt* st = d.upsert;
    // Binding stops at the first error, and the statement then does not run with missing values.
    int rc = sqlite3_bind_text64(st, 1, e.key.data(), e.key.size(), kStatic, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 2, typeTag(e.type), -1, kStatic);
    if (rc == SQLITE_OK) {
        switch (e.type) {
            case Prefs::Type::Int: rc = sqlite3_bind_int(st, 3, e.intValue); break;
            case Prefs::Type::Float: rc = sqlite3_bind_double(st, 3, static_cast<double>(e.floatValue)); break;
            case Prefs::Type::String:
                rc = sqlite3_bind_text64(st, 3, e.stringValue.data(), e.stringValue.size(), kStatic, SQLITE_UTF8);
                break;
        }
    }
    if (rc == SQLITE_OK) {
        rc = runStatement(st);
    } else {
        // The statement did not run, so the values already bound are cleared here instead of in
        // runStatement.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    if (rc == SQLITE_OK) cached.persisted = true;
    else reportWriteFailure(d.db, rc, "save", e.key);
}

}  // namespace

// Closes any open database and empties the cache before trying the new path. On false the setters
// and getters still work, from memory alone.
bool Prefs::open(const std::string& databasePath) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    s.database.close();
    s.cache.clear();
    s.path.clear();
    if (databasePath.empty()) {
        Log::error("Prefs: no database path given; settings live in memory only");
        return false;
    }
    {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(databasePath).parent_path();
        // The error code is ignored because a missing folder makes the open below fail with its
        // own message.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }

    OpenError err;
    OpenResult result = tryOpen(databasePath, s.database, s.cache, err);
    if (result == OpenResult::Unusable) {
        std::string why;
        std::string aside = moveAside(databasePath, why);
        if (aside.empty()) {
            Log::error("Prefs: settings file " + databasePath + " is corrupt or unreadable (" + err.what +
                       ") and could not be moved aside (" + why + "); settings live in memory only");
            return false;
        }
        Log::error("Prefs: settings file " + databasePath + " is corrupt or unreadable (" + err.what +
                   "); moved it aside to " + aside + " and starting empty");
        // The path is free now, so this attempt creates a new database. It is made only once: a
        // second Unusable falls through to the error below.
        result = tryOpen(databasePath, s.database, s.cache, err);
    }
    if (result != OpenResult::Ok) {
        Log::error("Prefs: could not open " + databasePath + " (" + err.what + "); settings live in memory only");
        return false;
    }
    s.path = databasePath;
    return true;
}

// Drops the cached values too, so getters return their defaults until something is set or opened
// again.
void Prefs::close() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    s.database.close();
    s.cache.clear();
    s.path.clear();
}

void Prefs::setInt(const std::string& key, int value) { store(Entry{key, Type::Int, value, 0.0f, {}}); }

void Prefs::setFloat(const std::string& key, float value) { store(Entry{key, Type::Float, 0, value, {}}); }

void Prefs::setString(const std::string& key, const std::string& value) {
    store(Entry{key, Type::String, 0, 0.0f, value});
}

int Prefs::getInt(const std::string& key, int defaultValue) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(key);
    // A key stored with another type counts as missing: after setFloat("x", 2) this returns the
    // default, with no conversion.
    if (it == s.cache.end() || it->second.entry.type != Type::Int) return defaultValue;
    return it->second.entry.intValue;
}

float Prefs::getFloat(const std::string& key, float defaultValue) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(key);
    if (it == s.cache.end() || it->second.entry.type != Type::Float) return defaultValue;
    return it->second.entry.floatValue;
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(key);
    if (it == s.cache.end() || it->second.entry.type != Type::String) return defaultValue;
    return it->second.entry.stringValue;
}

bool Prefs::hasKey(const std::string& key) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    return s.cache.find(key) != s.cache.end();
}

void Prefs::deleteKey(const std::string& key) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    // Removed from the cache before the database is tried, so a row that could not be deleted is
    // loaded again at the next open.
    s.cache.erase(key);
    Database& d = s.database;
    if (!d.isOpen()) return;
    if (!d.remove) {
        reportWriteFailure(d.db, SQLITE_READONLY, "delete", key);
        return;
    }
    int rc = sqlite3_bind_text64(d.remove, 1, key.data(), key.size(), kStatic, SQLITE_UTF8);
    rc = rc == SQLITE_OK ? runStatement(d.remove) : rc;
    if (rc != SQLITE_OK) {
        sqlite3_reset(d.remove);
        reportWriteFailure(d.db, rc, "delete", key);
    }
}

void Prefs::deleteAll() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    s.cache.clear();
    Database& d = s.database;
    if (!d.isOpen()) return;
    // Without a prepared statement the database is read-only, and that code is reported in place
    // of a result from SQLite.
    int rc = d.removeAll ? runStatement(d.removeAll) : SQLITE_READONLY;
    if (rc != SQLITE_OK)
        Log::error("Prefs: could not delete all keys (" + describe(d.db, rc) + ")");
}

// Nothing is left to flush, because each setter has already tried to write its value.
void Prefs::save() {}

std::vector<Prefs::Entry> Prefs::all() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<Entry> out;
    out.reserve(s.cache.size());
    // Copies the entries under the lock, in the key order of the map, so the caller's list does
    // not follow later changes.
    for (const auto& [key, cached] : s.cache) out.push_back(cached.entry);
    return out;
}

}  // namespace engine
