#include "engine/io/prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/io/log.h"
#include "engine/io/wal_syncer.h"

namespace engine {
namespace {

// Durability. In WAL mode a commit is in the kernel when the call returns, so a killed process
// (SIGKILL, crash) loses nothing; NORMAL leaves the flush to the disk out of the write, and the
// WalSyncer thread flushes the log once per frame (save()), so a power cut loses at most the
// writes of the last frame. FULL would flush on every write on the calling thread: 0.1-0.2 ms
// median, up to several ms (bench/prefs_bench.cpp, figures in docs/performance.md).
constexpr const char* kSynchronousPragma = "PRAGMA synchronous=NORMAL";
// The WAL is moved into the file every 400 pages (about 1.6 MB) and its file is cut back to 2 MB
// when it grows past that: the log stays bounded, and since it is rewritten in place, later writes
// need no new disk space. A smaller interval puts the checkpoint's cost on too many writes (the
// 99th percentile doubles at 200 pages); a full disk checkpoints and truncates it at once.
constexpr const char* kWalBoundsPragmas = "PRAGMA wal_autocheckpoint=400; PRAGMA journal_size_limit=2097152";
// Unsaved changes (and a store that could not be opened for writing) are tried again this often
// at the end of a frame, on the store's clock, and at close.
constexpr double kRetrySeconds = 2.0;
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

struct Cached {
    Prefs::Entry entry;
    bool present = true;  // false: deleted, and the deletion not yet saved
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
    // Keys whose row in the file differs from the cache (a write or deletion the disk refused).
    std::set<std::string, std::less<>> unsaved;
    bool clearUnsaved = false;  // a deleteAll the disk refused
    bool failing = false;       // the last attempt failed: reported once until one succeeds
    bool toldPlayer = false;    // "saved when there is space": once per open
    bool readOnlyFile = false;  // the file or its folder cannot be written: changes stay in memory
    double lastAttempt = 0;
    bool committedSinceSave = false;
    Database database;
    std::unique_ptr<WalSyncer> syncer;
    std::string path;  // empty: a store in memory by design, nothing to save
    std::function<double()> clock;
    ~PrefsState() {
        syncer.reset();
        database.close();
    }
};

PrefsState& state() {
    // A plain static, so its destructor closes the database at normal exit.
    static PrefsState s;
    return s;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double now(const PrefsState& s) { return s.clock ? s.clock() : steadySeconds(); }

bool hasUnsaved(const PrefsState& s) { return !s.unsaved.empty() || s.clearUnsaved; }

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

// Only these say the file itself is damaged (or not ours): every other error (a folder that
// cannot be written, a busy or full disk, a missing permission) leaves the file where it is.
bool isDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR: return true;  // the statements do not fit the file's schema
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

// ReadWrite creates the file when needed. ReadOnly reads a file (and its WAL) that cannot be
// written. Immutable reads a file whose folder cannot be written, when SQLite cannot set up the
// shared index it needs to read a WAL.
enum class OpenMode { ReadWrite, ReadOnly, Immutable };

// Opens the database at `path`, sets it up and loads every row into `cache`.
OpenResult tryOpen(const std::string& path, OpenMode mode, Database& out, Cache& cache, OpenError& err) {
    out = Database{};
    cache.clear();
    auto fail = [&](int rc, const std::string& what) {
        err = {rc, what + ": " + describe(out.db, rc)};
        out.close();
        cache.clear();
        return isDamage(rc) && fileExists(path) ? OpenResult::Unusable : OpenResult::Failed;
    };

    int rc = SQLITE_OK;
    if (mode == OpenMode::Immutable) {
        char* uri = sqlite3_mprintf("file:%s?immutable=1", path.c_str());
        rc = sqlite3_open_v2(uri, &out.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_free(uri);
    } else {
        const int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY
                                                     : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        rc = sqlite3_open_v2(path.c_str(), &out.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) return fail(rc, "opening");
    sqlite3_extended_result_codes(out.db, 1);
    sqlite3_busy_timeout(out.db, kBusyTimeoutMs);

    const bool readOnly = sqlite3_db_readonly(out.db, "main") == 1;
    if (readOnly) {
        // Still reading it: the schema query below tells whether it is a database at all.
        std::string ignored;
        rc = pragmaText(out.db, "PRAGMA schema_version", ignored);
        if (rc != SQLITE_OK) return fail(rc, "reading");
    } else {
        std::string journal;
        rc = pragmaText(out.db, "PRAGMA journal_mode=WAL", journal);
        if (rc != SQLITE_OK) return fail(rc, "setting the journal mode");
        if (journal != "wal") Log::warning("Prefs: " + path + " could not use WAL mode (journal mode is " + journal + ")");
        rc = exec(out.db, kSynchronousPragma);
        if (rc == SQLITE_OK) rc = exec(out.db, kWalBoundsPragmas);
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

    rc = loadRows(out.db, cache, err);
    if (rc != SQLITE_OK) {
        out.close();
        cache.clear();
        return isDamage(rc) ? OpenResult::Unusable : OpenResult::Failed;
    }

    if (!readOnly) {
        struct {
            const char* sql;
            sqlite3_stmt** stmt;
        } statements[] = {{kUpsert, &out.upsert}, {kDelete, &out.remove}, {kDeleteAll, &out.removeAll}};
        for (auto& s : statements) {
            rc = sqlite3_prepare_v3(out.db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
            if (rc != SQLITE_OK) return fail(rc, "preparing statements");
        }
    }
    return OpenResult::Ok;
}

bool canWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

// A store that cannot be written is still read: the player's progress shows, changes stay in
// memory. A WAL file needs its shared index (-shm); when the folder cannot hold a new one, the
// file is read as it is (immutable), which misses only what a killed run left in the WAL.
bool writable(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    return !fileExists(path) || (canWrite(folder) && canWrite(path));
}

OpenResult openReadOnly(const std::string& path, Database& out, Cache& cache, OpenError& err) {
    OpenResult result = tryOpen(path, OpenMode::ReadOnly, out, cache, err);
    if (result != OpenResult::Failed) return result;
    if (fileExists(path + "-wal") && !fileExists(path + "-shm"))
        Log::warning("Prefs: reading " + path + " without its WAL (" + err.what + ")");
    return tryOpen(path, OpenMode::Immutable, out, cache, err);
}

OpenResult openExisting(const std::string& path, Database& out, Cache& cache, OpenError& err) {
    if (writable(path)) return tryOpen(path, OpenMode::ReadWrite, out, cache, err);
    Log::warning("Prefs: " + path + " is read-only; changes will not be saved");
    return openReadOnly(path, out, cache, err);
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

int runStatement(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    // The reset makes the statement ready for its next use, and clearing the bindings drops
    // pointers to strings that may soon be gone. The code returned is the one from the step.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int bindAndRun(Database& d, const Prefs::Entry& e) {
    sqlite3_stmt* st = d.upsert;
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
    if (rc == SQLITE_OK) return runStatement(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

int removeRow(Database& d, const std::string& key) {
    int rc = sqlite3_bind_text64(d.remove, 1, key.data(), key.size(), kStatic, SQLITE_UTF8);
    if (rc == SQLITE_OK) return runStatement(d.remove);
    sqlite3_reset(d.remove);
    return rc;
}

// Writes the change of one key: its row, or its deletion.
int writeKey(PrefsState& s, const std::string& key) {
    auto it = s.cache.find(key);
    return it != s.cache.end() && it->second.present ? bindAndRun(s.database, it->second.entry)
                                                     : removeRow(s.database, key);
}

// Forgets the unsaved marks (and the deleted entries) of keys now saved.
void markSaved(PrefsState& s, const std::string& key) {
    auto it = s.cache.find(key);
    if (it != s.cache.end() && !it->second.present) s.cache.erase(it);
    s.committedSinceSave = true;
}

// Writes every unsaved change: in one transaction, or key by key when that fails, so that a change
// the disk refuses (a value too big for the space left) does not hold back the others.
int writeUnsaved(PrefsState& s) {
    Database& d = s.database;
    if (s.clearUnsaved) {
        const int rc = runStatement(d.removeAll);
        if (rc != SQLITE_OK) return rc;
        s.clearUnsaved = false;
        s.committedSinceSave = true;
    }
    if (s.unsaved.size() > 1) {
        int rc = exec(d.db, "BEGIN IMMEDIATE");
        for (auto key = s.unsaved.begin(); rc == SQLITE_OK && key != s.unsaved.end(); ++key) rc = writeKey(s, *key);
        if (rc == SQLITE_OK) rc = exec(d.db, "COMMIT");
        if (rc == SQLITE_OK) {
            for (const std::string& key : s.unsaved) markSaved(s, key);
            s.unsaved.clear();
            return SQLITE_OK;
        }
        if (!sqlite3_get_autocommit(d.db)) exec(d.db, "ROLLBACK");
    }
    int failure = SQLITE_OK;
    for (auto key = s.unsaved.begin(); key != s.unsaved.end();) {
        const int rc = writeKey(s, *key);
        if (rc != SQLITE_OK) {
            failure = rc;
            ++key;
            continue;
        }
        markSaved(s, *key);
        key = s.unsaved.erase(key);
    }
    return failure;
}

std::string describeUnsaved(const PrefsState& s) {
    std::string keys;
    int listed = 0;
    for (const std::string& key : s.unsaved) {
        if (listed == 5) {
            keys += ", ...";
            break;
        }
        keys += (listed++ ? ", \"" : "\"") + key + "\"";
    }
    if (s.clearUnsaved) keys += listed ? ", and deleting all keys" : "deleting all keys";
    return keys;
}

void tellPlayerOnce(PrefsState& s) {
    if (s.toldPlayer) return;
    s.toldPlayer = true;
    Log::info("Prefs: progress will be saved when there is space");
}

// Writes the unsaved changes. On a full disk the WAL is moved into the file and cut to nothing,
// which gives back its space, and the write is tried once more.
void saveUnsaved(PrefsState& s) {
    Database& d = s.database;
    if (!d.upsert) return;  // not open for writing: the retry opens it first
    s.lastAttempt = now(s);
    const size_t before = s.unsaved.size() + (s.clearUnsaved ? 1 : 0);
    int rc = writeUnsaved(s);
    if ((rc & 0xff) == SQLITE_FULL) {
        sqlite3_wal_checkpoint_v2(d.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        rc = writeUnsaved(s);
    }
    if (rc == SQLITE_OK) {
        if (s.failing) Log::info("Prefs: saved " + std::to_string(before) + " changes that could not be written before");
        s.failing = false;
        return;
    }
    if (s.failing) return;  // one line per episode, not one per frame of a full disk
    s.failing = true;
    Log::error("Prefs: could not save " + describeUnsaved(s) + " (" + describe(d.db, rc) +
               "); the values are kept in memory and written again later");
    tellPlayerOnce(s);
}

// Opens the file for writing once it can be (space again, a disk back): what it holds now is read
// again, the unsaved changes go on top, and they are written. Silent when it still cannot.
void reopenForWriting(PrefsState& s) {
    if (s.database.upsert || s.path.empty() || s.readOnlyFile || !writable(s.path)) return;
    s.lastAttempt = now(s);
    Database database;
    Cache disk;
    OpenError err;
    if (tryOpen(s.path, OpenMode::ReadWrite, database, disk, err) != OpenResult::Ok) return;
    if (s.clearUnsaved) disk.clear();
    for (const std::string& key : s.unsaved) {
        auto it = s.cache.find(key);
        if (it != s.cache.end()) disk[key] = it->second;
    }
    s.database.close();
    s.database = database;
    s.cache = std::move(disk);
    s.syncer = std::make_unique<WalSyncer>(s.path + "-wal");
    Log::info("Prefs: " + s.path + " is open for writing again");
}

// The retry at the end of a frame and at close: the file opened for writing when it was not,
// then every unsaved change written.
void retryUnsaved(PrefsState& s) {
    s.lastAttempt = now(s);
    reopenForWriting(s);
    saveUnsaved(s);
}

// Records a change of the cache and writes it. While the disk refuses writes, changes only queue
// up for the retry every few seconds: a full disk must not cost every write a failed attempt.
void change(PrefsState& s, const std::string& key) {
    if (s.path.empty()) return;  // memory-only store: nothing to save
    s.unsaved.insert(key);
    if (!s.failing) saveUnsaved(s);
}

void store(Prefs::Entry entry) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(entry.key);
    // Nothing to write when the database already holds exactly this value.
    if (it != s.cache.end() && it->second.present && sameValue(it->second.entry, entry) &&
        !s.unsaved.count(entry.key))
        return;
    if (it == s.cache.end()) it = s.cache.emplace(entry.key, Cached{}).first;
    it->second = Cached{std::move(entry), true};
    change(s, it->first);
}

void closeDatabase(PrefsState& s) {
    if (!s.path.empty() && hasUnsaved(s)) {
        s.failing = false;  // the last chance gets its own line
        retryUnsaved(s);
        if (hasUnsaved(s) && !s.readOnlyFile)
            Log::error("Prefs: closing with " + describeUnsaved(s) + " unsaved; those changes are lost");
    }
    s.syncer.reset();
    s.database.close();
    s.cache.clear();
    s.unsaved.clear();
    s.clearUnsaved = false;
    s.failing = false;
    s.toldPlayer = false;
    s.readOnlyFile = false;
    s.lastAttempt = 0;
    s.committedSinceSave = false;
    s.path.clear();
}

}  // namespace

bool Prefs::open(const std::string& databasePath) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    closeDatabase(s);
    if (databasePath.empty()) {
        Log::error("Prefs: no database path given; settings live in memory only");
        return false;
    }
    {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(databasePath).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }

    OpenError err;
    OpenResult result = openExisting(databasePath, s.database, s.cache, err);
    if (result == OpenResult::Unusable) {
        std::string why;
        std::string aside = moveAside(databasePath, why);
        if (aside.empty()) {
            Log::error("Prefs: settings file " + databasePath + " is damaged (" + err.what +
                       ") and could not be moved aside (" + why + "); settings live in memory only");
            return false;
        }
        Log::error("Prefs: settings file " + databasePath + " is damaged (" + err.what + "); moved it aside to " +
                   aside + " and starting empty");
        result = tryOpen(databasePath, OpenMode::ReadWrite, s.database, s.cache, err);
    }
    s.path = databasePath;
    s.readOnlyFile = result == OpenResult::Ok && !s.database.upsert;
    if (result != OpenResult::Ok) {
        // Not for writing (a full disk, a failing one): what the file holds is still the player's,
        // so it is read, and every change waits in memory for the retry that can write it.
        const std::string why = err.what;
        const bool read = fileExists(databasePath) &&
                          openReadOnly(databasePath, s.database, s.cache, err) == OpenResult::Ok;
        Log::error("Prefs: could not open " + databasePath + " (" + why + "); " +
                   (read ? "read " + std::to_string(s.cache.size()) + " settings from it, changes"
                         : "settings live in memory only, and changes") +
                   " are written once it can be opened again");
        s.lastAttempt = now(s);
        s.failing = true;
        tellPlayerOnce(s);
        return read;
    }
    if (s.database.upsert) s.syncer = std::make_unique<WalSyncer>(databasePath + "-wal");
    return true;
}

void Prefs::close() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    closeDatabase(s);
    s.clock = nullptr;
}

void Prefs::setInt(const std::string& key, int value) { store(Entry{key, Type::Int, value, 0.0f, {}}); }

void Prefs::setFloat(const std::string& key, float value) { store(Entry{key, Type::Float, 0, value, {}}); }

void Prefs::setString(const std::string& key, const std::string& value) {
    store(Entry{key, Type::String, 0, 0.0f, value});
}

namespace {
// The cached entry of `key`, or null when absent or deleted.
const Prefs::Entry* find(PrefsState& s, std::string_view key) {
    auto it = s.cache.find(key);
    return it == s.cache.end() || !it->second.present ? nullptr : &it->second.entry;
}
}  // namespace

int Prefs::getInt(const std::string& key, int defaultValue) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    const Entry* e = find(s, key);
    return e && e->type == Type::Int ? e->intValue : defaultValue;
}

float Prefs::getFloat(const std::string& key, float defaultValue) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    const Entry* e = find(s, key);
    return e && e->type == Type::Float ? e->floatValue : defaultValue;
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    const Entry* e = find(s, key);
    return e && e->type == Type::String ? e->stringValue : defaultValue;
}

bool Prefs::hasKey(const std::string& key) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    return find(s, key) != nullptr;
}

void Prefs::deleteKey(const std::string& key) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(key);
    if (it == s.cache.end()) return;  // never stored (or an unknown type, left alone)
    if (s.path.empty()) {
        s.cache.erase(it);
        return;
    }
    it->second.present = false;
    change(s, key);
}

void Prefs::deleteAll() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    s.cache.clear();
    s.unsaved.clear();
    if (s.path.empty()) return;
    s.clearUnsaved = true;
    if (!s.failing) saveUnsaved(s);
}

void Prefs::save() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.path.empty()) return;
    if (hasUnsaved(s) && now(s) - s.lastAttempt >= kRetrySeconds) retryUnsaved(s);
    if (s.syncer) {
        // A frame with nothing new still waits for the previous frame's flush, if it is running:
        // at any frame's end only that frame's writes are not yet on the disk.
        if (s.committedSinceSave) s.syncer->request();
        else s.syncer->drain();
    }
    s.committedSinceSave = false;
}

bool Prefs::waitingForSpace() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    return !s.path.empty() && !s.readOnlyFile && (!s.database.upsert || hasUnsaved(s));
}

int Prefs::unflushedFrames() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    return s.syncer ? static_cast<int>(s.syncer->pending()) : 0;
}

void Prefs::setClock(std::function<double()> seconds) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(seconds);
}

std::vector<Prefs::Entry> Prefs::all() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<Entry> out;
    out.reserve(s.cache.size());
    for (const auto& [key, cached] : s.cache)
        if (cached.present) out.push_back(cached.entry);
    return out;
}

}  // namespace engine
