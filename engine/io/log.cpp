#include "engine/io/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <utility>

namespace engine {
namespace {

constexpr std::size_t kMaxLineBytes = Log::kMaxLineBytes;
constexpr long kMaxFileBytes = Log::kMaxFileBytes;

struct LogState {
    // Recursive so that a context provider (or a sink failure report) that logs cannot deadlock.
    std::recursive_mutex mutex;
    std::function<LogContext()> provider;
    bool console = true;
    std::FILE* file = nullptr;
    std::string filePath;
    long fileBytes = 0;
    bool fileFailed = false;  // a write to the file failed; reported once on stderr
    bool capturing = false;
    std::vector<LogEntry> captured;
    std::function<void(LogLevel, std::string_view)> listener;
};

// Never destroyed, so that logging from other static destructors at exit stays safe.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

thread_local int tlsDepth = 0;  // re-entry from a context provider that logs

char levelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
        case LogLevel::Info: break;
    }
    return 'I';
}

void writeConsole(LogLevel level, std::string_view message) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    if (level == LogLevel::Warning) std::fputs("Warning: ", out);
    if (level == LogLevel::Error) std::fputs("Error: ", out);
    // Written by length because a string_view need not end in a null character.
    std::fwrite(message.data(), 1, message.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

// `message` cut to kMaxLineBytes on a UTF-8 character boundary, with the note of what was left out.
std::string_view capped(std::string_view message, std::string& storage) {
    if (message.size() <= kMaxLineBytes) return message;
    std::size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    storage.assign(message.substr(0, cut));
    storage += " [" + std::to_string(message.size() - cut) + " more bytes left out]";
    return storage;
}

// Control characters written as escapes, so that one entry is always one line: a logged value
// (a remote document's text, a file name) cannot end the line and forge the ones after it, nor
// steer a terminal. `message` itself when it has none.
std::string_view escapedControls(std::string_view message, std::string& storage) {
    auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (std::none_of(message.begin(), message.end(), isControl)) return message;
    storage.clear();
    storage.reserve(message.size() + 16);
    for (char c : message) {
        if (!isControl(c)) {
            storage += c;
            continue;
        }
        switch (c) {
            case '\n': storage += "\\n"; break;
            case '\r': storage += "\\r"; break;
            case '\t': storage += "\\t"; break;
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
                storage += hex;
            }
        }
    }
    return storage;
}

std::FILE* openForAppend(LogState& s, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "ae");  // append, close-on-exec
    if (!f) return nullptr;
    std::fseek(f, 0, SEEK_END);
    s.fileBytes = std::ftell(f);
    return f;
}

// Moves the full file aside and starts a new one; on failure the old file stays in use.
void rotate(LogState& s) {
    std::fclose(s.file);
    s.file = nullptr;
    const std::string older = s.filePath + ".1";
    std::rename(s.filePath.c_str(), older.c_str());
    s.file = openForAppend(s, s.filePath);
    if (!s.file) std::fprintf(stderr, "Error: could not start a new log file %s: %s\n", s.filePath.c_str(), std::strerror(errno));
}

void writeFile(LogState& s, LogLevel level, std::string_view message, const LogContext& ctx) {
    if (s.fileBytes >= kMaxFileBytes) rotate(s);
    if (!s.file) return;
    char prefix[128];
    int n = std::snprintf(prefix, sizeof prefix, "[frame %ld t=%.3f u=%.3f] %c: ", ctx.frame, ctx.time,
                          ctx.unscaledTime, levelLetter(level));
    if (n < 0) n = 0;
    if (static_cast<size_t>(n) >= sizeof prefix) n = sizeof prefix - 1;
    // After a failed write (a full disk) part of a line may be in the file: the next starts afresh.
    bool ok = !s.fileFailed || std::fputc('\n', s.file) != EOF;
    ok = ok && std::fwrite(prefix, 1, static_cast<size_t>(n), s.file) == static_cast<size_t>(n);
    ok = ok && std::fwrite(message.data(), 1, message.size(), s.file) == message.size();
    ok = ok && std::fputc('\n', s.file) != EOF;
    s.fileBytes += n + static_cast<long>(message.size()) + 1;
    // Flushed per line: the line is in the kernel when write() returns, so a crash loses nothing.
    ok = std::fflush(s.file) == 0 && ok;
    if (!ok && !s.fileFailed) {
        s.fileFailed = true;
        std::fprintf(stderr, "Error: could not write to log file %s: %s\n", s.filePath.c_str(), std::strerror(errno));
    } else if (ok) {
        s.fileFailed = false;
    }
}

}  // namespace

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::write(LogLevel level, std::string_view message) {
    try {
        LogState& s = state();
        std::lock_guard lock(s.mutex);
        // Nothing to do (and no context to compute) when every sink is off.
        if (!s.console && !s.file && !s.capturing && !s.listener) return;
        std::string cut;
        message = capped(message, cut);
        LogContext ctx;
        if (s.provider && tlsDepth == 0) {
            ++tlsDepth;
            try {
                ctx = s.provider();
            } catch (...) {
                ctx = LogContext{};
            }
            --tlsDepth;
        }
        // Captured as given (tests compare the text); every sink that writes lines gets it escaped.
        if (s.capturing) s.captured.push_back(LogEntry{level, std::string(message), ctx.frame, ctx.time, ctx.unscaledTime});
        std::string escaped;
        message = escapedControls(message, escaped);
        if (s.console) writeConsole(level, message);
        if (s.file) writeFile(s, level, message, ctx);
        if (s.listener) s.listener(level, message);
    } catch (...) {
        // Logging never throws (e.g. out of memory while capturing).
    }
}

void Log::setContextProvider(std::function<LogContext()> provider) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.provider = std::move(provider);
}

void Log::setListener(std::function<void(LogLevel, std::string_view)> listener) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

void Log::setConsole(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

bool Log::openFile(const std::string& path) {
    LogState& s = state();
    std::unique_lock lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
        s.filePath.clear();
    }
    if (path.empty()) return true;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::FILE* f = openForAppend(s, path);
    if (!f) {
        int err = errno;
        lock.unlock();
        error("Could not open log file " + path + ": " + std::strerror(err));
        return false;
    }
    s.file = f;
    s.filePath = path;
    s.fileFailed = false;
    return true;
}

void Log::closeFile() { openFile(std::string()); }

void Log::startCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Starting again drops the lines kept so far, so counts begin at zero.
    s.captured.clear();
    s.capturing = true;
}

const std::vector<LogEntry>& Log::captured() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.captured;
}

void Log::clearCaptured() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captured.clear();
}

bool Log::contains(std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Compares with the bare message; the prefixes of the console and the file are not part of it.
    for (const LogEntry& e : s.captured)
        if (e.message == message) return true;
    return false;
}

int Log::count(std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    int n = 0;
    for (const LogEntry& e : s.captured)
        if (e.message == message) ++n;
    return n;
}

}  // namespace engine
