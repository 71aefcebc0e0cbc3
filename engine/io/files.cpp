/*
 * Reads, writes and cleans up files with POSIX calls and std::filesystem, reporting failures
 * through return values and mostly the log. Whole-file reads share one growing-buffer loop.
 * Whole-file writes go to a temporary file named after the target and the process id, which is
 * then renamed over the target. If a process dies in between, removeLeftoverWrites can later read
 * the id back out of the name and delete the file once that process is gone.
 */
#include "engine/io/files.h"

#include <fcntl.h>
#include <signal.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "engine/io/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct FilesState {
    std::mutex mutex;
    std::string streamingAssets;
    std::string persistentData;
};

FilesState& state() {
    // Allocated once and not deleted, so the paths stay usable while static objects are being
    // destroyed at exit.
    static FilesState* s = new FilesState;
    return *s;
}

// Logs an error from its parts; never throws (these functions must not throw).
template <typename... Parts>
void logError(const Parts&... parts) noexcept {
    try {
        std::string line;
        (line.append(parts), ...);
        Log::error(line);
    } catch (...) {
    }
}

// Reads the whole file into `out`. Returns 0, or the errno of the failure.
template <typename Container>
int readAll(const std::string& path, Container& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    // Opening a folder read-only succeeds, so it has to be caught here before its size is used for
    // the buffer.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    size_t used = 0;
    // The extra byte leaves room for the read that reports the end: a 100-byte file gets 101
    // bytes, the first read fills 100 and the second returns 0 without a resize. Files that report
    // size 0 may still have content, so they start at 4096.
    size_t capacity = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096;
    out.resize(capacity);
    for (;;) {
        // A read with no room left would return 0 and look like the end of the file, so the buffer
        // doubles first.
        if (used == out.size()) out.resize(out.size() * 2);
        ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved before close, which may overwrite errno.
            int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(used);
    return 0;
}

template <typename Container>
std::optional<Container> readAllOrLog(const std::string& path) {
    try {
        Container out;
        int err = readAll(path, out);
        if (err == 0) return out;
        // A missing file gives nullopt without a log entry, so callers may simply try to read a
        // file that might not be there.
        if (err != ENOENT) logError("Could not read ", path, ": ", std::strerror(err));
    } catch (const std::exception& e) {
        logError("Could not read ", path, ": ", e.what());
    }
    return std::nullopt;
}

// One write may take only part of the data: if 4 of 10 bytes go out, the next call starts at data
// + 4 with 6 left. On failure errno is left for the caller to read.
bool writeFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename survive power loss too; failures here change nothing for readers.
void syncParentDirectory(const std::string& path) noexcept {
    size_t slash = path.find_last_of('/');
    std::string parent;
    try {
        // "a.txt" gives ".", "/a.txt" gives "/", and "/x/a.txt" gives "/x".
        parent = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    } catch (...) {
        return;
    }
    int dfd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

constexpr std::string_view kTemporaryMark = ".tmp-";

// The process id of an atomic write's temporary file name, or 0 when `name` is not one.
pid_t writerOf(std::string_view name) {
    // Searches from the end, so "save.json.tmp-1234" gives 1234 even if the mark also occurs
    // earlier in the name. A name that starts with its only mark has no target and isn't accepted.
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view digits = name.substr(mark + kTemporaryMark.size());
    // Nine digits reach at most 999999999, which fits a 32-bit pid_t, so the sum below can't
    // overflow.
    if (digits.empty() || digits.size() > 9) return 0;
    pid_t pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// A process that may still be writing: this one, or one that is running (EPERM: someone else's).
bool mayStillWrite(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

// Readers of path see either the old content or the complete new one, because the target changes
// only through the rename. The temporary file sits in the same folder since rename doesn't work
// across file systems.
bool atomicWrite(const std::string& path, const char* data, size_t size) {
    std::string tmp;
    try {
        tmp = path + std::string(kTemporaryMark) + std::to_string(::getpid());
    } catch (...) {
        return false;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = errno;
        logError("Could not write ", path, ": cannot create ", tmp, ": ", std::strerror(err));
        return false;
    }
    const char* step = "write";
    bool ok = writeFully(fd, data, size);
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on a file with missing content.
    if (ok) {
        step = "fsync";
        ok = ::fsync(fd) == 0;
    }
    int err = ok ? 0 : errno;
    // close runs even after a failure, but its error counts only when the earlier steps succeeded,
    // so the log names the step that failed first.
    if (::close(fd) != 0 && ok) {
        step = "close";
        ok = false;
        err = errno;
    }
    if (ok) {
        step = "rename";
        ok = ::rename(tmp.c_str(), path.c_str()) == 0;
        if (!ok) err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        logError("Could not write ", path, " (", step, "): ", std::strerror(err));
        return false;
    }
    syncParentDirectory(path);
    return true;
}

}  // namespace

void Files::setStreamingAssetsPath(const std::string& path) {
    FilesState& s = state();
    std::lock_guard lock(s.mutex);
    s.streamingAssets = path;
}

void Files::setPersistentDataPath(const std::string& path) {
    {
        // The inner block releases the mutex before the folder is created, so disk work and
        // logging don't happen under the lock.
        FilesState& s = state();
        std::lock_guard lock(s.mutex);
        s.persistentData = path;
    }
    if (!path.empty() && !isDirectory(path)) createDirectories(path);
}

const std::string& Files::streamingAssetsPath() { return state().streamingAssets; }
const std::string& Files::persistentDataPath() { return state().persistentData; }

std::string Files::defaultPersistentDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const char* base = nullptr;
    const char* suffix = "/stunt-game";
    // The XDG spec says relative values are invalid and are to be ignored.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        // Without a usable XDG_DATA_HOME the base is HOME, then the password entry's home folder,
        // then the current folder.
        suffix = "/.local/share/stunt-game";
        if (home && home[0]) base = home;
        else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0]) base = pw->pw_dir;
        else base = ".";
    }
    // Trailing slashes are trimmed, so "/data/" gives "/data/stunt-game" and not a double slash.
    std::string path(base);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    path.append(suffix);
    return path;
}

// Creates the folder if needed and returns nothing when it is there, else the reason as text.
// Unlike createDirectories it doesn't log, so the caller has to show the reason.
std::optional<std::string> Files::folderProblem(const std::string& path) {
    try {
        std::error_code ec;
        fs::create_directories(path, ec);
        if (isDirectory(path)) return std::nullopt;
        return ec ? ec.message() : std::string("a file is in the way");
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

bool Files::exists(const std::string& path) {
    // stat follows symbolic links, so a link whose target is gone counts as not existing.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Files::isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::createDirectories(const std::string& path) {
    try {
        std::error_code ec;
        fs::create_directories(path, ec);
        // Asks for the result instead of using the return value of create_directories, which is
        // false when the folder was already there.
        if (isDirectory(path)) return true;
        logError("Could not create folder ", path, ": ", ec ? ec.message() : std::string("not a folder"));
    } catch (const std::exception& e) {
        logError("Could not create folder ", path, ": ", e.what());
    }
    return false;
}

// False means nothing was removed, whether the path was missing or the removal failed; a missing
// path isn't logged.
bool Files::remove(const std::string& path) {
    try {
        std::error_code ec;
        bool removed = fs::remove(path, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) logError("Could not remove ", path, ": ", ec.message());
        return removed && !ec;
    } catch (...) {
        return false;
    }
}

std::optional<std::vector<std::uint8_t>> Files::readAllBytes(const std::string& path) {
    return readAllOrLog<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> Files::readAllText(const std::string& path) { return readAllOrLog<std::string>(path); }

bool Files::writeAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return atomicWrite(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool Files::writeAllText(const std::string& path, const std::string& text) {
    return atomicWrite(path, text.data(), text.size());
}

// Adds to the file in place, without the temporary file or fsync of atomicWrite, so a failure
// midway can leave part of the text. O_APPEND puts each write at the current end of the file.
bool Files::appendText(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = errno;
        logError("Could not append to ", path, ": ", std::strerror(err));
        return false;
    }
    bool ok = writeFully(fd, text.data(), text.size());
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) logError("Could not append to ", path, ": ", std::strerror(err));
    return ok;
}

int Files::removeLeftoverWrites(const std::string& folder) {
    int removed = 0;
    try {
        std::error_code ec;
        // The error_code forms keep iteration from throwing: a folder that can't be opened sets
        // ec, the loop doesn't start and the result is 0. Subfolders are not entered.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileError;
            const pid_t writer = writerOf(it->path().filename().native());
            // Ids of 0 or less are filtered out before mayStillWrite, because kill with 0
            // addresses the whole process group instead of one process. If the id now belongs to
            // another running process, the file stays.
            if (writer <= 0 || !it->is_regular_file(fileError) || mayStillWrite(writer)) continue;
            if (fs::remove(it->path(), fileError)) ++removed;
            else logError("Could not remove ", it->path().string(), ": ", fileError.message());
        }
        if (removed > 0)
            Log::info("Removed " + std::to_string(removed) + " temporary file(s) left in " + folder + " by an interrupted write");
    } catch (const std::exception& e) {
        logError("Could not clean up ", folder, ": ", e.what());
    }
    return removed;
}

}  // namespace engine
